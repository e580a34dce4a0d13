/*
 * Checks how the user's home, the trash folder and the program's own location are worked out. The
 * first two are driven by environment variables set for one scope at a time, covering absolute and
 * relative values; the last is a pure path calculation, confirmed once on the running test
 * program.
 */
#include "host/system/environment.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/fixtures.h"

using namespace skarbo::host;
using skarbo::testing::ScopedEnv;

namespace {

TEST(Environment, HomeComesFromAnAbsoluteHomeVariable) {
    {
        ScopedEnv home("HOME", "/srv/people/alice/");
        // The trailing slash is dropped, so paths can be built by adding a slash and a name.
        EXPECT_EQ(homeFolder(), "/srv/people/alice");
    }
    {
        // A relative value is not a home; the password database answers.
        ScopedEnv home("HOME", "relative/home");
        const std::string fallback = homeFolder();
        ASSERT_FALSE(fallback.empty());
        EXPECT_EQ(fallback.front(), '/');
        EXPECT_EQ(fallback.find("relative"), std::string::npos);
    }
}

TEST(Environment, HomeTrashFollowsXdgDataHome) {
    {
        ScopedEnv data("XDG_DATA_HOME", "/srv/data/");
        EXPECT_EQ(homeTrashFolder("/home/alice"), "/srv/data/Trash");
    }
    {
        ScopedEnv data("XDG_DATA_HOME", "not/absolute");
        // A relative value is ignored as if unset, and the default below the given home applies.
        EXPECT_EQ(homeTrashFolder("/home/alice"), "/home/alice/.local/share/Trash");
    }
    {
        ScopedEnv data("XDG_DATA_HOME", "");
        ::unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(homeTrashFolder("/home/alice/"), "/home/alice/.local/share/Trash");
    }
}

TEST(Environment, OwnBundleIsTheNearestEnclosingApp) {
    // Without an enclosing bundle the answer is the executable's folder, which for /skarbo is the
    // root and not an empty string. Only a relative path gives an empty result.
    const struct {
        const char* executable;
        const char* bundle;
    } cases[] = {
        {"/Applications/Skarbo.app/Contents/MacOS/Skarbo", "/Applications/Skarbo.app"},
        {"/opt/Outer.app/Contents/Helpers/Inner.APP/Contents/MacOS/helper", "/opt/Outer.app/Contents/Helpers/Inner.APP"},
        {"/usr/local/bin/skarbo", "/usr/local/bin"},
        {"/opt/tool.app", "/opt"},  // the executable itself is not a bundle
        {"/skarbo", "/"},
        {"relative/skarbo", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(bundleLocationOfExecutable(c.executable), c.bundle) << c.executable;

    // This test program lives in no bundle: its own folder.
    EXPECT_EQ(ownBundleLocation(), std::filesystem::canonical("/proc/self/exe").parent_path().string());
}

}  // namespace

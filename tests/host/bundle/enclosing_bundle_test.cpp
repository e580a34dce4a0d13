/*
 * Checks how enclosingApplicationBundle maps an executable's path to the .app folder around it,
 * using a table of paths and expected results. The test creates none of these paths, so the
 * answers have to follow from the text alone.
 */
#include "host/bundle/enclosing_bundle.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace skarbo::host;

namespace {

TEST(EnclosingApplicationBundleTest, TheNearestFolderNamedLikeABundleHoldsTheExecutable) {
    struct Case {
        std::string executable;
        std::optional<std::string> bundle;
    };
    // Of nested bundles the inner one wins. The suffix matches in any case, but the result keeps
    // the path's own spelling, as with Shout.APP. Relative and empty paths give no bundle.
    const std::vector<Case> cases = {
        {"/Applications/Foo.app/Contents/MacOS/Foo", "/Applications/Foo.app"},
        {"/Applications/Outer.app/Contents/Helpers/Inner.app/Contents/MacOS/inner",
         "/Applications/Outer.app/Contents/Helpers/Inner.app"},
        {"/home/al/Applications/Shout.APP/Contents/MacOS/Shout", "/home/al/Applications/Shout.APP"},
        {"/Applications/My App.app/Contents/MacOS/My App", "/Applications/My App.app"},
        {"/usr/bin/sleep", std::nullopt},
        {"/usr/local/bin/tool.app", std::nullopt},  // the executable itself is no bundle
        {"/home/al/.app/bin/tool", std::nullopt},   // a hidden name, not a bundle
        {"/opt/Foo.application/bin/foo", std::nullopt},
        {"/opt/Fooapp/bin/foo", std::nullopt},
        {"relative/Foo.app/Contents/MacOS/Foo", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(enclosingApplicationBundle(c.executable), c.bundle) << c.executable;
}

}  // namespace

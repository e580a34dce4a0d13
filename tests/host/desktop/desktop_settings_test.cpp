#include "host/desktop/desktop_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <optional>
#include <string>

#include "support/fixtures.h"

namespace skarbo::host {
namespace {

using skarbo::testing::ScopedEnv;
using skarbo::testing::TempDir;
using skarbo::testing::writeFile;

struct ParseCase {
    const char* output;
    std::optional<bool> expected;
};

TEST(DesktopSettings, ParsesOnlyAPrintedBoolean) {
    const ParseCase cases[] = {
        {"true\n", true},          {"false\n", false},       {"  false \r\n", false}, {"true", true},
        {"", std::nullopt},        {"\n", std::nullopt},     {"True\n", std::nullopt},
        {"'true'\n", std::nullopt}, {"truex\n", std::nullopt}, {"true false\n", std::nullopt},
        {"No such schema “org.gnome.desktop.interface”\n", std::nullopt},
    };
    for (const ParseCase& c : cases) EXPECT_EQ(parseBooleanSetting(c.output), c.expected) << '"' << c.output << '"';
    EXPECT_EQ(parseBooleanSetting(std::string_view("true\0", 5)), std::nullopt);
}

// A stand-in for the settings tool, first on PATH.
class FakeSettingsTool : public ::testing::Test {
protected:
    void install(const std::string& script) {
        const std::string tool = dir_ / "gsettings";
        writeFile(tool, "#!/bin/sh\n" + script);
        ::chmod(tool.c_str(), 0755);
    }
    TempDir dir_;
    ScopedEnv path_{"PATH", dir_.path() + ":/usr/bin:/bin"};
};

TEST_F(FakeSettingsTool, ReadsTheToolsAnswerAndItsArguments) {
    install("[ \"$*\" = 'get org.gnome.desktop.interface enable-animations' ] || exit 2\necho false\n");
    EXPECT_EQ(desktopAnimationsEnabled(), false);
    install("[ \"$*\" = 'get org.gnome.desktop.interface enable-animations' ] || exit 2\necho true\n");
    EXPECT_EQ(desktopAnimationsEnabled(), true);
}

TEST_F(FakeSettingsTool, AnythingButAClearAnswerIsUnknown) {
    const char* scripts[] = {
        "echo false\nexit 1\n",           // printed, then failed
        "echo maybe\n",                   // garbage
        "head -c 100000 /dev/zero\n",     // far too much output
        "kill -9 $$\n",                   // killed by a signal
    };
    for (const char* script : scripts) {
        install(script);
        EXPECT_EQ(desktopAnimationsEnabled(), std::nullopt) << script;
    }
}

TEST_F(FakeSettingsTool, AToolThatHangsIsKilledAtTheTimeout) {
    install("echo false\nexec sleep 30\n");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(desktopAnimationsEnabled(std::chrono::milliseconds(300)), std::nullopt);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(DesktopSettings, AMissingToolIsUnknown) {
    const TempDir empty;
    const ScopedEnv path("PATH", empty.path());
    EXPECT_EQ(desktopAnimationsEnabled(), std::nullopt);
}

}  // namespace
}  // namespace skarbo::host

// The XDG base folders and the system's desktop-entry folders, from the
// environment: absolute values only, defaults below the home otherwise.
#include "host/xdg/base_folders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/fixtures.h"

namespace {

using skarbo::host::systemApplicationFolders;
using skarbo::host::xdgBaseFolders;
using skarbo::testing::ScopedEnv;
using ::testing::ElementsAre;

// The mixed values show that each variable is judged on its own: one bad setting doesn't push the
// others back to their defaults.
TEST(XdgBaseFolders, AbsoluteValuesCountAndOthersFallBackToTheDefaults) {
    // The doubled and the trailing slash both have to go, so "/srv/conf//ada/" is expected as
    // "/srv/conf/ada".
    ScopedEnv config("XDG_CONFIG_HOME", "/srv/conf//ada/");
    ScopedEnv data("XDG_DATA_HOME", "relative/share");
    // A variable that is set but empty counts like an unset one and gives the default, not an
    // empty folder.
    ScopedEnv cache("XDG_CACHE_HOME", "");
    ScopedEnv state("XDG_STATE_HOME", "/var/state/ada");
    // The home's trailing slash must not show up as "//" in the defaults built from it.
    const auto folders = xdgBaseFolders("/home/ada/");
    EXPECT_EQ(folders.config, "/srv/conf/ada");
    EXPECT_EQ(folders.data, "/home/ada/.local/share");
    EXPECT_EQ(folders.cache, "/home/ada/.cache");
    EXPECT_EQ(folders.state, "/var/state/ada");
}

TEST(XdgBaseFolders, SystemFoldersComeFromTheDataFoldersThenFlatpak) {
    {
        // The relative and the empty item are dropped, and the second "/opt/share", equal to the
        // first once its slash is gone, is listed once, at its first place.
        ScopedEnv dirs("XDG_DATA_DIRS", "/opt/share/:relative:/usr/share::/opt/share");
        EXPECT_THAT(systemApplicationFolders("/home/ada/.local/share"),
                    ElementsAre("/opt/share/applications", "/usr/share/applications",
                                "/home/ada/.local/share/flatpak/exports/share/applications",
                                "/var/lib/flatpak/exports/share/applications"));
    }
    {
        // Nothing absolute: the defaults; no user data folder: no user exports.
        ScopedEnv dirs("XDG_DATA_DIRS", "share");
        EXPECT_THAT(systemApplicationFolders(""),
                    ElementsAre("/usr/local/share/applications", "/usr/share/applications",
                                "/var/lib/flatpak/exports/share/applications"));
    }
}

}  // namespace

#pragma once
// The home the scan suites work in: the application "Foo" (bundle "Foo
// Tool.app", identifier org.example.foo) in its Applications folder, and the
// entries a test makes below its Library, with the items they become.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/uninstall_scanner.h"
#include "support/fixtures.h"

namespace skarbo::testing {

inline constexpr const char* kId = "org.example.foo";
inline constexpr std::int64_t kFolderBytes = 123;  // what an entry folder holds
inline constexpr std::int64_t kFileBytes = 45;     // the size of an entry file

// An entry below Library, and what it is found as.
struct Row {
    const char* label;
    const char* relative;  // below Library
    ReviewItem::Kind kind;
    ReviewItem::Match match;
    bool folder;
};

class ScanTest : public ::testing::Test {
protected:
    using Kind = ReviewItem::Kind;
    using Match = ReviewItem::Match;

    TempHome home;
    ScopedEnv xdg{"XDG_DATA_HOME", home / ".local/share"};
    UninstallScanner scanner{home.path(), home / "Own.app"};

    std::string lib(const std::string& relative) const { return home.library() + "/" + relative; }

    std::string bundle(const std::string& fileName = "Foo Tool.app",
                       const PlistDict& info = appInfo("Foo", kId)) {
        return makeBundle(home / "Applications", fileName, info);
    }

    // An entry folder holding one file, or an entry file.
    void entry(const std::string& relative, bool folder = true) {
        if (folder)
            writeSizedFile(lib(relative) + "/data", kFolderBytes);
        else
            writeSizedFile(lib(relative), kFileBytes);
    }

    static ReviewItem appItem(const std::string& bundlePath) {
        return {bundlePath,
                Kind::application,
                *FileStamp::capture(bundlePath),
                Match::bundle,
                treeBytes(bundlePath),
                false};
    }

    // The item an entry made by entry() becomes.
    ReviewItem item(const std::string& relative, Kind kind, Match match, bool folder = true) const {
        const auto stamp = FileStamp::capture(lib(relative));
        EXPECT_TRUE(stamp.has_value()) << relative;
        return {lib(relative), kind, stamp.value_or(FileStamp{}), match, folder ? kFolderBytes : kFileBytes, false};
    }
};

}  // namespace skarbo::testing

// Telling from folder listings that nothing is at a path: never wrong about
// something that is there, and saying "nothing" once a folder was listed.
#include "host/fs/folder_names.h"

#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace fx = skarbo::testing;
using skarbo::host::FolderNames;

TEST(FolderNames, NothingIsSaidToBeMissingThatIsThere) {
    fx::TempDir root;
    const std::string folder = root / "Trash/files";
    fx::makeFolders(folder + "/sub");
    fx::writeFile(folder + "/file", "x");
    fx::writeFile(folder + "/.hidden", "x");
    fx::writeFile(folder + "/sub/inner", "x");
    fx::makeSymlink("file", folder + "/link");
    fx::makeSymlink("nowhere", folder + "/dangling");
    fx::makeSymlink(folder, root / "linked");
    fx::writeFile(root / "plain file", "x");

    struct Case {
        std::string path;
        bool there;  // a status call of the path finds something
    };
    const std::vector<Case> cases = {
        {folder + "/file", true},
        {folder + "/.hidden", true},
        {folder + "/sub", true},
        {folder + "/sub/inner", true},
        {folder + "/link", true},
        {folder + "/dangling", true},
        {root / "linked/file", true},  // through a link to the folder
        {folder + "/absent", false},
        {folder + "/sub/absent", false},
        {root / "missing/absent", false},
        {root / "plain file/absent", false},  // through a file
        {root / "linked/absent", false},
    };
    FolderNames names;
    // Asked often enough that every folder is listed, then again.
    for (unsigned round = 0; round < FolderNames::kListAfter + 2; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.path + ", round " + std::to_string(round));
            const bool may = names.mayHold(c.path);
            if (c.there) {
                EXPECT_TRUE(may);
            } else if (round >= FolderNames::kListAfter) {
                // Before its folder is listed a path may be anything;
                // after, a missing one is known to be missing.
                EXPECT_FALSE(may);
            }
        }
    }
}

TEST(FolderNames, PathsThatAreNotPlainAreLeftToAStatusCall) {
    fx::TempDir root;
    fx::makeFolders(root / "folder");
    const std::vector<std::string> paths = {
        "relative/absent", root / "folder/../folder/absent", root / "folder/./absent", root / "folder//absent",
        root / "folder/absent/", "/", "", std::string("/nul\0absent", 11),
    };
    FolderNames names;
    for (unsigned round = 0; round < FolderNames::kListAfter + 1; ++round)
        for (const std::string& path : paths) {
            SCOPED_TRACE(path);
            EXPECT_TRUE(names.mayHold(path));
        }
    // The folder itself was never listed for them: a plain path in it is
    // still asked about from the start.
    for (unsigned round = 1; round < FolderNames::kListAfter; ++round) EXPECT_TRUE(names.mayHold(root / "folder/absent"));
    EXPECT_FALSE(names.mayHold(root / "folder/absent"));
}

}  // namespace

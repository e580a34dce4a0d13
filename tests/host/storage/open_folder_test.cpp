/*
 * Checks the creation of nested folders where failure is a returned error and not an exception.
 * The tests create paths under a temporary folder and read back the permissions of each level,
 * then make a path impossible and compare the error of creating it with that of creating and
 * opening it.
 */
#include "host/storage/open_folder.h"

#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

#include <string>

namespace {

namespace fx = skarbo::testing;
using skarbo::testing::permissions;
using skarbo::testing::ScopedUmask;

TEST(CreateFolders, EachCreatedFolderGetsTheModeWhateverTheUmask) {
    fx::TempDir root;
    fx::makeFolders(root / "existing");
    ::chmod((root / "existing").c_str(), 0751);
    {
        // The mask would cut 0700 down to 0500, so the result shows that the mode is set apart
        // from mkdir. The doubled slash and the "." in the path add no level.
        ScopedUmask mask(0277);
        ASSERT_TRUE(skarbo::host::createFolders(root / "existing/a//b/./c", 0700));
    }
    EXPECT_EQ(permissions(root / "existing"), 0751u);
    for (const char* created : {"existing/a", "existing/a/b", "existing/a/b/c"})
        EXPECT_EQ(permissions(root / created), 0700u) << created;

    // Running again over folders that exist changes nothing.
    ::chmod((root / "existing/a/b").c_str(), 0755);
    ASSERT_TRUE(skarbo::host::createFolders(root / "existing/a/b/c", 0700));
    EXPECT_EQ(permissions(root / "existing/a/b"), 0755u);
}

TEST(CreateFolders, AcceptsALinkToAFolderOnTheWay) {
    fx::TempDir root;
    fx::makeFolders(root / "real");
    fx::makeSymlink(root / "real", root / "link");
    ASSERT_TRUE(skarbo::host::createFolders(root / "link/new", 0700));
    EXPECT_EQ(permissions(root / "real/new"), 0700u);
}

TEST(CreateFolders, FailsWithAMessageNamingTheFolderAndTheReason) {
    fx::TempDir root;
    fx::writeFile(root / "file", "x");
    const std::string wanted = root / "file/History";
    const auto created = skarbo::host::createFolders(wanted, 0700);
    ASSERT_FALSE(created);
    EXPECT_EQ(created.error().systemError, ENOTDIR);
    EXPECT_EQ(created.error().message, "Could not create the folder “" + wanted + "”: Not a directory");
    const auto opened = skarbo::host::createAndOpenFolder(wanted, 0700);
    ASSERT_FALSE(opened);
    // Both calls must fail with an equal error, so a caller can report either the same way.
    EXPECT_EQ(opened.error(), created.error());
}

}  // namespace

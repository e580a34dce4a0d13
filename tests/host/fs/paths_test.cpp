/*
 * Checks the path functions in two groups. The first works on text alone: it cleans paths, splits
 * them, and takes names, extensions and parents, without needing the paths to exist. The second,
 * resolveSymlinks, reads the disk and runs on a fixture with links of several shapes. The groups
 * meet where no link is on the path: there, resolving must give exactly what standardize gives.
 */
#include "host/fs/paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fixtures.h"

using namespace skarbo::host;
using skarbo::testing::makeFolders;
using skarbo::testing::makeSymlink;
using skarbo::testing::TempDir;
using skarbo::testing::writeFile;

namespace {

// Used by both groups: as written for standardize, and relative to the fixture's folder for
// resolveSymlinks.
struct TextCase {
    std::string input;
    std::string expected;
};

// A ".." takes away the component before it and is dropped at the root: in "/../a/../../b" the
// first has nothing to remove, the second removes "a", the third is again at the root, and "/b" is
// left. A relative path keeps what it cannot cancel, so "a/../.." becomes "..". A path that
// cancels out entirely becomes ".", but an empty one stays empty.
TEST(Paths, StandardizeIsTextual) {
    const std::vector<TextCase> cases = {
        {"/a//b/./c/", "/a/b/c"},
        {"/a/b/../c", "/a/c"},
        {"/a/b/..", "/a"},
        {"/..", "/"},
        {"/../a/../../b", "/b"},
        {"//", "/"},
        {"/", "/"},
        {"/a/./", "/a"},
        {"a/./b/..", "a"},
        {"../a", "../a"},
        {"a/../..", ".."},
        {"a/..", "."},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(standardize(c.input), c.expected) << "input: " << c.input;
}

// The root is a component of its own, so "/a" and "a" remain different when split. Doubled and
// trailing slashes give no empty components.
TEST(Paths, ComponentsOfAPath) {
    EXPECT_EQ(pathComponents("/a//b/"), (std::vector<std::string>{"/", "a", "b"}));
    EXPECT_EQ(pathComponents("a/b"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(pathComponents("/"), (std::vector<std::string>{"/"}));
    EXPECT_TRUE(pathComponents("").empty());
}

// Only the part after the last dot is the extension. A leading dot, as in ".profile", or one at
// the end, as in "name.", starts none, and removing the extension then changes nothing. The root
// is its own name and parent, while a single relative name has an empty parent.
TEST(Paths, NameExtensionAndParent) {
    struct Case {
        std::string path, last, extension, withoutExtension, parent;
    };
    const std::vector<Case> cases = {
        {"/Applications/Foo.app", "Foo.app", "app", "/Applications/Foo", "/Applications"},
        {"/Applications/Foo.APP/", "Foo.APP", "APP", "/Applications/Foo", "/Applications"},
        {"/Applications/My App.app", "My App.app", "app", "/Applications/My App", "/Applications"},
        {"/home/al/archive.tar.gz", "archive.tar.gz", "gz", "/home/al/archive.tar", "/home/al"},
        {"/home/al/.profile", ".profile", "", "/home/al/.profile", "/home/al"},
        {"/home/al/name.", "name.", "", "/home/al/name.", "/home/al"},
        {"/top", "top", "", "/top", "/"},
        {"/", "/", "", "/", "/"},
        {"relative", "relative", "", "relative", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(lastComponent(c.path), c.last);
        EXPECT_EQ(pathExtension(c.path), c.extension);
        EXPECT_EQ(deletingPathExtension(c.path), c.withoutExtension);
        EXPECT_EQ(deletingLastComponent(c.path), c.parent);
    }
}

// Exactly one slash ends up at the joint, whichever side brings one. Appending nothing adds no
// slash either.
TEST(Paths, AppendingNeverDoublesTheSeparator) {
    EXPECT_EQ(appending("/a", "b"), "/a/b");
    EXPECT_EQ(appending("/a/", "/b"), "/a/b");
    EXPECT_EQ(appending("/", "b"), "/b");
    EXPECT_EQ(appending("/a", "b/c"), "/a/b/c");
    EXPECT_EQ(appending("/a", ""), "/a");
}

// A folder with real folders and every shape of link:
//   real/sub/file
//   end       -> real/sub/file      (relative, last component)
//   middle    -> <root>/real        (absolute, used in the middle)
//   real/sub/up -> ..               (relative, climbing)
//   c1 -> c2 -> c3 -> real          (a chain)
//   toSub     -> real/sub
//   l1 -> l2 -> l1                  (a loop)
class ResolveSymlinks : public ::testing::Test {
protected:
    // A link can be made before the thing it names exists, so c1 comes before c2, and l1 and l2
    // can point at each other.
    void SetUp() override {
        makeFolders(dir / "real/sub");
        writeFile(dir / "real/sub/file", "x");
        makeSymlink("real/sub/file", dir / "end");
        makeSymlink(dir / "real", dir / "middle");
        makeSymlink("..", dir / "real/sub/up");
        makeSymlink("c2", dir / "c1");
        makeSymlink("c3", dir / "c2");
        makeSymlink(dir / "real", dir / "c3");
        makeSymlink("real/sub", dir / "toSub");
        makeSymlink("l2", dir / "l1");
        makeSymlink("l1", dir / "l2");
    }

    // Expected results are written below this folder's path, so that path must not contain a link
    // itself; otherwise it would be resolved too and the comparisons would fail.
    TempDir dir;
};

// Each link's text is put in place of the link and read from the folder holding it. In
// "real/sub/up/sub", up climbs from real/sub to real, and the last sub leads back to real/sub. For
// "toSub/..", plain text cleaning would give the fixture's folder, but climbing from the target
// real/sub gives real.
TEST_F(ResolveSymlinks, ReplacesEveryLinkOnThePath) {
    const std::vector<TextCase> cases = {
        {"end", "real/sub/file"},
        {"middle/sub/file", "real/sub/file"},
        {"real/sub/up/sub", "real/sub"},
        {"c1/sub", "real/sub"},
        // ".." after a link climbs from the link's target, not textually.
        {"toSub/..", "real"},
        {"middle/sub/../sub/./file", "real/sub/file"},
        // Components that do not exist are kept as written, below links too.
        {"middle/nope/deeper", "real/nope/deeper"},
        {"real/sub/file/under-a-file", "real/sub/file/under-a-file"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolveSymlinks(dir / c.input), dir / c.expected) << "input: " << c.input;
}

TEST_F(ResolveSymlinks, WithoutLinksEqualsStandardize) {
    // Dropping ".." as text is right for these paths because the component before it is a real
    // folder or does not exist.
    for (const std::string relative : {"real/sub/file", "real/./sub//file/", "real/sub/../sub", "missing/a/../b"}) {
        const std::string path = dir / relative;
        EXPECT_EQ(resolveSymlinks(path), standardize(path)) << "input: " << relative;
    }
    EXPECT_EQ(resolveSymlinks("/"), "/");
}

// l1 and l2 lead to each other, so the resolver must give up at some point. How far it gets is
// left open, and only the limits checked below are fixed.
TEST_F(ResolveSymlinks, ALoopEndsWithoutHanging) {
    const std::string resolved = resolveSymlinks(dir / "l1/x");
    // Whatever is left unresolved, the result stays inside the fixture and
    // keeps the trailing component.
    EXPECT_EQ(resolved.rfind(dir.path() + "/", 0), 0u) << resolved;
    EXPECT_EQ(lastComponent(resolved), "x");
}

}  // namespace

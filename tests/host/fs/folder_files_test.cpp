// Many files of one folder read by name: the same bytes and the same
// refusals as readWholeFile, whatever the reader read before.
#include "host/fs/folder_files.h"
#include "host/fs/listing.h"

#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace {

namespace fx = skarbo::testing;
using namespace skarbo::host;

// One Reader goes through files of very different sizes and through refusals in between, and each
// answer is compared with a fresh readWholeFile of the same path. Bytes or errors left over from
// an earlier read would show as a difference.
TEST(FolderFiles, ReadsAsReadWholeFileDoesWhateverCameBefore) {
    fx::TempDir root;
    const std::string folder = root / "History";
    fx::makeFolders(folder);
    fx::writeFile(folder + "/big.json", std::string(100000, 'x'));
    // The length is given because the text holds a NUL byte: without it the string would end after
    // "a".
    fx::writeFile(folder + "/small.json", std::string("a\0b\xff", 4));
    fx::writeFile(folder + "/empty.json", "");
    fx::writeFile(folder + "/.hidden.json", "hidden");
    fx::makeSymlink("small.json", folder + "/link.json");
    fx::makeFolders(folder + "/folder.json");
    ASSERT_EQ(::mkfifo((folder + "/fifo.json").c_str(), 0600), 0);

    auto files = FolderFiles::open(folder);
    ASSERT_TRUE(files) << files.error().message;
    std::vector<std::string> names = files->names();
    std::sort(names.begin(), names.end());
    // The hidden file is left out, but the link, the folder and the FIFO are named although they
    // cannot be read as files. The names are sorted first because a folder is listed in no fixed
    // order.
    EXPECT_EQ(names, (std::vector<std::string>{"big.json", "empty.json", "fifo.json", "folder.json", "link.json",
                                                "small.json"}));

    FolderFiles::Reader reader(*files);
    // Each name twice, after a larger and a smaller file, and the names
    // that are not names in the folder.
    std::vector<std::string> asked = {"big.json",  "small.json",  "empty.json", "link.json", "folder.json",
                                      "fifo.json", "missing.json", "small.json", "big.json",  "empty.json",
                                      "../History/small.json", "", ".", ".."};
    for (const std::string& name : asked) {
        SCOPED_TRACE(name);
        const auto read = reader.read(name);
        // These are refused with EINVAL for their form alone. "../History/small.json" does lead to
        // an existing file, so comparing with readWholeFile would expect its four bytes here.
        if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
            ASSERT_FALSE(read);
            EXPECT_EQ(read.error().systemError, EINVAL);
            continue;
        }
        const auto expected = readWholeFile(folder + "/" + name);
        ASSERT_EQ(read.ok(), expected.ok());
        if (expected) {
            EXPECT_EQ(std::string(*read), *expected);
        } else {
            // Both the errno and the full message must agree, so callers can change from one way
            // of reading to the other without users seeing a different text.
            EXPECT_EQ(read.error().systemError, expected.error().systemError);
            EXPECT_EQ(read.error().message, expected.error().message);
        }
    }
    // The cap holds as readWholeFile's does.
    const auto capped = reader.read("small.json", 3);
    // small.json has four bytes: a cap of 3 refuses it, and a cap of 4, used below, lets it
    // through whole.
    ASSERT_FALSE(capped);
    EXPECT_EQ(capped.error().message, readWholeFile(folder + "/small.json", 3).error().message);
    EXPECT_EQ(std::string(reader.read("small.json", 4).value()), std::string("a\0b\xff", 4));
}

// Opening fails with the error listFolder gives for the same path. Only the absent folder counts
// as missing; where a plain file is in the way, something is there.
TEST(FolderFiles, AFolderThatCannotBeListedFailsAsListFolderDoes) {
    fx::TempDir root;
    fx::writeFile(root / "file", "not a folder");
    for (const std::string& path : {root / "missing", root / "file"}) {
        SCOPED_TRACE(path);
        const auto files = FolderFiles::open(path);
        ASSERT_FALSE(files);
        const auto listed = listFolder(path);
        ASSERT_FALSE(listed);
        EXPECT_EQ(files.error().systemError, listed.error().systemError);
        EXPECT_EQ(files.error().message, listed.error().message);
        EXPECT_EQ(files.error().missing(), path == root / "missing");
    }
}

}  // namespace

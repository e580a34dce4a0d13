/*
 * Checks the removal of information files that nothing needs any more, and the percent encoding of
 * their Path line. The first test builds a small trash by hand and asks for the removal of one
 * information file per row, looking each time that the trashed item and the item in place are
 * untouched. The second compares with literal text and then decodes back.
 */
#include "host/trash/trash_info.h"

#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace skarbo::host;
using namespace skarbo::testing;

namespace {

// Only an information file that restores nothing, for an item still in
// place, is ever removed.
TEST(TrashInfoTest, AnUnusedInformationFileIsRemovedAndNothingElse) {
    TempDir root;
    const std::string home = root / "home";
    const std::string trash = home + "/.local/share/Trash";
    // One item in the Trash, with its information file.
    writeFile(trash + "/files/scratch", "x");
    writeFile(trash + "/info/scratch.trashinfo", "[Trash Info]\nPath=" + home + "/scratch\n");
    const std::string info = trash + "/info/";
    const std::string files = trash + "/files/";
    writeFile(home + "/item", "still here");
    writeFile(home + "/other", "still here");
    // A complete information file for the item that is still in place. Only the row that asks
    // about that very item may remove it.
    const std::string recorded = "[Trash Info]\nPath=" + home + "/item\nDeletionDate=2026-01-01T00:00:00\n";
    struct Case {
        const char* name;
        std::string infoName;
        std::string contents;
        std::string original;
        bool removed;
    };
    const std::vector<Case> cases = {
        {"unused, for the item in place", "item.trashinfo", recorded, home + "/item", true},
        {"cut short while it was written", "empty.trashinfo", "", home + "/item", true},
        {"it restores a trashed item", "scratch.trashinfo", "", home + "/scratch", false},
        {"the item is no longer in place", "item.trashinfo", recorded, home + "/missing", false},
        {"it records another item", "item.trashinfo", recorded, home + "/other", false},
        {"not an information file", "item.txt", "", home + "/item", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = info + c.infoName;
        // The file of the trashed item was written above and must keep its contents, so the empty
        // contents in its row are not used.
        if (c.infoName != "scratch.trashinfo") writeFile(path, c.contents);
        EXPECT_EQ(removeUnusedTrashInfo(path, c.original), c.removed);
        EXPECT_EQ(fs::exists(path), !c.removed);
        EXPECT_TRUE(fs::exists(files + "scratch"));
        EXPECT_EQ(readFile(home + "/item"), "still here");
        // Three rows use the same name, so what a refusal left behind is cleared. Removing a file
        // that is already gone is no error.
        if (c.infoName != "scratch.trashinfo") fs::remove(path);
    }
}

TEST(TrashInfoTest, ThePathLineIsPercentEncodedAndDecodesBack) {
    const std::string path = "/home/al/My Docs/Café 100% #1?.txt";
    // Each byte outside the plain set is escaped, so "é" gives two escapes, %C3 and %A9, while
    // slashes and dots stay.
    EXPECT_EQ(percentEncoded(path), "/home/al/My%20Docs/Caf%C3%A9%20100%25%20%231%3F.txt");
    EXPECT_EQ(percentDecoded(percentEncoded(path)), path);
    // A stray "%" that starts no escape is kept as it is.
    EXPECT_EQ(percentDecoded("100%"), "100%");
    // Two hexadecimal digits must follow: "%zz" has none and "%4" only one, so both stay.
    EXPECT_EQ(percentDecoded("%zz%4"), "%zz%4");
}

}  // namespace

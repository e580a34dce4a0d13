#include "host/storage/write_in_place.h"

#include "host/storage/atomic_write.h"
#include "host/storage/block_size.h"
#include "host/storage/mending.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

namespace {

namespace fx = skarbo::testing;
using namespace skarbo::host;

// A file of two blocks of "A" in a folder "History", kept open as a run's
// journal keeps its entry.
struct SlottedFile {
    SlottedFile() {
        fx::makeFolders(root / "History");
        folder.emplace(createAndOpenFolder(root / "History").value());
        file = writeFileAtomicallyKeptOpen(*folder, "entry", std::string(2 * kBlockSize, 'A')).value();
    }

    std::string path() const { return root / "History/entry"; }

    fx::TempDir root;
    std::optional<OpenFolder> folder;
    UniqueFd file;
    AsideFile aside;
};

TEST(WriteInPlace, ChangesOnlyTheBytesGivenAndLeavesNoCopyInTheFolder) {
    SlottedFile slotted;
    ASSERT_TRUE(writeInPlace(*slotted.folder, "entry", slotted.file.get(), kBlockSize + 10, "BBBB", slotted.aside));
    std::string expected(2 * kBlockSize, 'A');
    expected.replace(kBlockSize + 10, 4, "BBBB");
    EXPECT_EQ(fx::readFile(slotted.path()), expected);
    EXPECT_EQ(fx::namesIn(slotted.root / "History"), std::vector<std::string>{"entry"});
    // The run's copy file waits beside the folder, and goes with the run.
    EXPECT_EQ(fx::namesIn(slotted.root.path()).size(), 2u);
    slotted.aside = AsideFile();
    EXPECT_EQ(fx::namesIn(slotted.root.path()), std::vector<std::string>{"History"});
}

// Only bytes within one block are safe from a kill in the middle of the
// write; the file must not grow either.
TEST(WriteInPlace, RefusesAWriteThatCrossesABlockOrTheEndOfTheFile) {
    SlottedFile slotted;
    const struct {
        const char* name;
        std::uint64_t offset;
        std::size_t length;
    } cases[] = {
        {"across the first block's end", kBlockSize - 2, 4},
        {"a block and a byte", 0, kBlockSize + 1},
        {"past the end", 2 * kBlockSize - 2, 4},
        {"beyond the end", 4 * kBlockSize, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto written = writeInPlace(*slotted.folder, "entry", slotted.file.get(), c.offset,
                                          std::string(c.length, 'B'), slotted.aside);
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error().systemError, EINVAL);
        EXPECT_EQ(written.error().message, "Could not save the file “" + slotted.path() + "”: " + systemReason(EINVAL));
    }
    EXPECT_EQ(fx::readFile(slotted.path()), std::string(2 * kBlockSize, 'A'));
    // A whole block, ending on the boundary, is fine.
    EXPECT_TRUE(writeInPlace(*slotted.folder, "entry", slotted.file.get(), kBlockSize, std::string(kBlockSize, 'B'),
                             slotted.aside));
}

// A copy aside that a crash left in the folder mends its target only when
// the target reads as damaged and is still the very file it was written for.
TEST(Mending, ALeftoverCopyAsideMendsOnlyADamagedTargetThatItWasWrittenFor) {
    struct Case {
        const char* name;
        std::function<void(SlottedFile&)> afterCrash;
        std::string slot;  // what the slot holds after the mend
    };
    const auto overwriteSlot = [](const char* bytes) {
        return [bytes](SlottedFile& s) {
            ASSERT_EQ(::pwrite(s.file.get(), bytes, 4, static_cast<off_t>(kBlockSize)), 4);
        };
    };
    const std::vector<Case> cases = {
        {"torn by a power cut", overwriteSlot("B#B#"), "BBBB"},
        {"whole, with other bytes since", overwriteSlot("CCCC"), "CCCC"},
        {"replaced whole since, and damaged",
         [](SlottedFile& s) {
             std::string replaced(2 * kBlockSize, 'A');
             replaced.replace(kBlockSize, 4, "####");
             ASSERT_TRUE(writeFileAtomically(*s.folder, "entry", replaced));
         },
         "####"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlottedFile slotted;
        // The write in place stops before its flush: its copy stays, as after a crash.
        const auto written =
            writeInPlace(*slotted.folder, "entry", slotted.file.get(), kBlockSize, "BBBB", slotted.aside, true,
                         {[](AtomicWriteStep step) { return step == AtomicWriteStep::syncFolder ? EIO : 0; }});
        ASSERT_FALSE(written);
        c.afterCrash(slotted);
        // Left by a run that ended before this process began.
        for (const std::string& name : fx::namesIn(slotted.root / "History")) {
            if (name == "entry") continue;
            const struct timespec past[2] = {{946684800, 0}, {946684800, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, (slotted.root / "History/" + name).c_str(), past, AT_SYMLINK_NOFOLLOW), 0);
        }

        const int removed = removeStaleTemporaryFiles(
            *slotted.folder, [](std::string_view target) { return target == "entry"; },
            [](std::string_view bytes) { return bytes.find('#') != std::string_view::npos; });

        EXPECT_GE(removed, 1);
        EXPECT_EQ(fx::namesIn(slotted.root / "History"), std::vector<std::string>{"entry"});
        EXPECT_EQ(fx::readFile(slotted.path()).substr(kBlockSize - 1, 6), "A" + c.slot + "A");
    }
}

}  // namespace

/*
 * Checks atomic file replacement in the variant that returns a Result instead of throwing. The
 * failing helper builds seams that break one chosen step, the write runs with them, and failureOf
 * takes the error out for comparison. After each failure the tests read the folder back: up to the
 * rename the old content must remain, and after it the new content is in place even though an
 * error is returned. No case may leave a temporary file behind.
 */
#include "host/storage/atomic_write.h"

#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using skarbo::host::AtomicWriteSeams;
using skarbo::host::AtomicWriteStep;
using skarbo::host::Error;
using skarbo::host::Result;
namespace fx = skarbo::testing;

using skarbo::testing::namesIn;
using skarbo::testing::permissions;
using skarbo::testing::ScopedUmask;

// The error of a call expected to fail.
template <typename T>
Error failureOf(const Result<T>& result) {
    // A Result is true on success, which is the unexpected outcome here. The test is marked failed
    // but goes on, so an empty error is returned for it to compare.
    if (result) {
        ADD_FAILURE() << "no error";
        return {};
    }
    return result.error();
}

AtomicWriteSeams failing(AtomicWriteStep failed, int error) {
    // The step and the code are captured by value, since the lambda runs after this function has
    // returned and its parameters are gone.
    return {[=](AtomicWriteStep step) { return step == failed ? error : 0; }};
}

TEST(WriteFileAtomically, ReplacesTheFileWithAPrivateOneAndLeavesNothingElse) {
    fx::TempDir root;
    fx::writeFile(root / "entry.json", "old");
    ::chmod((root / "entry.json").c_str(), 0644);
    // Eleven bytes with a NUL in the middle, to show that the content is written by length and not
    // as a C string.
    const std::string bytes("new\0content", 11);
    ASSERT_TRUE(skarbo::host::writeFileAtomically(root.path(), "entry.json", bytes));
    EXPECT_EQ(fx::readFile(root / "entry.json"), bytes);
    EXPECT_EQ(permissions(root / "entry.json"), 0600u);
    EXPECT_EQ(namesIn(root.path()), std::vector<std::string>{"entry.json"});
}

TEST(WriteFileAtomically, RetriesAnInterruptedWrite) {
    fx::TempDir root;
    int writes = 0;
    // The braces make the seams from the lambda. It captures by reference because the count is
    // read after the call.
    ASSERT_TRUE(skarbo::host::writeFileAtomically(root.path(), "f", "payload", {[&](AtomicWriteStep step) {
                                                      return step == AtomicWriteStep::write && writes++ == 0 ? EINTR : 0;
                                                  }}));
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(fx::readFile(root / "f"), "payload");
}

TEST(WriteFileAtomically, AFailedStepKeepsTheOldFileAndRemovesTheTemporaryOne) {
    // In each case one step fails and those before it succeed, so with rename the temporary file
    // is already complete and closed, and must still be removed.
    const struct {
        AtomicWriteStep step;
        int error;
    } cases[] = {
        {AtomicWriteStep::create, EACCES}, {AtomicWriteStep::write, ENOSPC}, {AtomicWriteStep::sync, EIO},
        {AtomicWriteStep::close, EIO},     {AtomicWriteStep::rename, EXDEV},
    };
    for (const auto& c : cases) {
        fx::TempDir root;
        fx::writeFile(root / "f", "old");
        const Error error = failureOf(skarbo::host::writeFileAtomically(root.path(), "f", "new", failing(c.step, c.error)));
        EXPECT_EQ(error.systemError, c.error);
        // The whole text is compared, with the reason made from the injected code, so the error of
        // a later cleanup must not replace the first one.
        EXPECT_EQ(error.message, "Could not save the file “" + (root / "f") + "”: " + skarbo::host::systemReason(c.error));
        EXPECT_EQ(fx::readFile(root / "f"), "old");
        EXPECT_EQ(namesIn(root.path()), std::vector<std::string>{"f"}) << static_cast<int>(c.step);
    }
}

TEST(WriteFileAtomically, AFolderSyncFailureIsReportedAfterTheReplacement) {
    fx::TempDir root;
    fx::writeFile(root / "f", "old");
    const Error error =
        failureOf(skarbo::host::writeFileAtomically(root.path(), "f", "new", failing(AtomicWriteStep::syncFolder, EIO)));
    EXPECT_EQ(error.systemError, EIO);
    // The rename already happened: the new content is what a reader sees,
    // only its durability is unknown.
    EXPECT_EQ(fx::readFile(root / "f"), "new");
    EXPECT_EQ(namesIn(root.path()), std::vector<std::string>{"f"});
}

TEST(WriteFileAtomically, RefusesNamesThatAreNotOneComponentAndMissingFolders) {
    fx::TempDir root;
    // The names are std::string so that the last one keeps its NUL. As a C string it would shrink
    // to "a", a valid name, and the file would be saved under a name nobody asked for.
    for (const std::string& name : std::vector<std::string>{"", ".", "..", "a/b", std::string("a\0b", 3)})
        EXPECT_EQ(failureOf(skarbo::host::writeFileAtomically(root.path(), name, "x")).systemError, EINVAL) << name;
    EXPECT_EQ(failureOf(skarbo::host::writeFileAtomically(root / "missing", "f", "x")).systemError, ENOENT);
    EXPECT_TRUE(namesIn(root.path()).empty());
}

}  // namespace

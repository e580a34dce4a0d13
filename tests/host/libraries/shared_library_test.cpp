/*
 * Checks that a shared library opened at run time yields callable functions, and that failures
 * come back as values with a readable message. The first test opens GLib by file name, binds
 * functions one at a time and calls them; the second asks the two shared function tables whether
 * they loaded.
 */
#include "host/libraries/shared_library.h"

#include <gtest/gtest.h>

#include "host/libraries/glib_functions.h"
#include "host/libraries/squashfs_functions.h"

namespace skarbo::host {
namespace {

TEST(SharedLibrary, LoadsByFileNameAndBindsOnlyWhatItHas) {
    const auto glib = SharedLibrary::load("libglib-2.0.so.0");
    ASSERT_TRUE(glib.ok()) << glib.error().message;
    char* (*duplicate)(const char*) = nullptr;
    ASSERT_TRUE(glib->bind(duplicate, "g_strdup"));
    char* copy = duplicate("name");
    EXPECT_STREQ(copy, "name");
    void (*release)(void*) = nullptr;
    ASSERT_TRUE(glib->bind(release, "g_free"));
    // The copy came from GLib's allocator, so it goes back through the g_free bound from the same
    // library.
    release(copy);

    // The pointer starts as a junk value, so the null check below proves that a failed bind clears
    // it; starting from nullptr would prove nothing.
    void (*none)() = reinterpret_cast<void (*)()>(1);
    EXPECT_FALSE(glib->bind(none, "skarbo_no_such_function"));
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(missingFunctionError(*glib, "skarbo_no_such_function").message,
              "The library libglib-2.0.so.0 has no function skarbo_no_such_function.");

    const auto missing = SharedLibrary::load("libskarbo-no-such-library.so.1");
    ASSERT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error().message.starts_with(
        "The library libskarbo-no-such-library.so.1 could not be loaded: libskarbo-no-such-library.so.1: "))
        << missing.error().message;
}

// Every function the readers call is bound: a name mistyped in the table
// would otherwise make every AppImage unreadable.
TEST(SharedLibrary, TheReadersFunctionsAreAllBound) {
    const auto& glib = glibFunctions();
    ASSERT_TRUE(glib.ok()) << glib.error().message;
    EXPECT_NE(glib->computeChecksumForString, nullptr);
    const auto& squashfs = squashfsFunctions();
    ASSERT_TRUE(squashfs.ok()) << squashfs.error().message;
    EXPECT_NE(squashfs->inodeGetFileSize, nullptr);
}

}  // namespace
}  // namespace skarbo::host

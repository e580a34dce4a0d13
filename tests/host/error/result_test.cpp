/*
 * Checks that a Result holds either a value or an Error, and how each state answers a boolean
 * test, value_or and value().
 */
#include "host/error/result.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>

namespace {

using namespace skarbo::host;

const Error kGone{ErrorCode::system, ENOENT, "“/a” is gone"};

TEST(Result, AValueOrAnErrorAndValueThrowsTheErrorForCallersThatUnwind) {
    const Result<std::string> value(std::string("bytes"));
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, "bytes");
    EXPECT_EQ(value.value_or("other"), "bytes");

    const Result<std::string> failed(kGone);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), kGone);
    EXPECT_EQ(failed.value_or("other"), "other");
    // A failed value() throws a Failure that carries the same Error, and what() gives its message
    // alone, without the ENOENT code.
    try {
        (void)failed.value();
        ADD_FAILURE() << "no Failure thrown";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.error(), kGone);
        EXPECT_STREQ(failure.what(), "“/a” is gone");
    }

    const Result<void> done;
    EXPECT_TRUE(done);
    EXPECT_NO_THROW(done.value());
    const Result<void> refused(kGone);
    EXPECT_FALSE(refused);
    EXPECT_THROW(refused.value(), Failure);
}

TEST(Result, AMoveOnlyValueMovesOut) {
    Result<std::unique_ptr<int>> held(std::make_unique<int>(7));
    // A unique_ptr cannot be copied, so this compiles only if value() on an rvalue gives up the
    // held pointer.
    std::unique_ptr<int> taken = std::move(held).value();
    ASSERT_TRUE(taken);
    EXPECT_EQ(*taken, 7);
}

}  // namespace

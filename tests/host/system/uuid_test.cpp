/*
 * Checks that Uuid reads and writes its text form without loss, for a fixed sample and for random
 * values.
 */
#include "host/system/uuid.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using skarbo::host::Uuid;

constexpr const char* kSampleId = "3F2504E0-4F89-41D3-9A0C-0305E82C3301";

TEST(Uuid, ParsesEitherCaseAndWritesUpperCase) {
    const auto lower = Uuid::fromString("3f2504e0-4f89-41d3-9a0c-0305e82c3301");
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower, Uuid::fromString(kSampleId));
    EXPECT_EQ(lower->toString(), kSampleId);

    const Uuid a = Uuid::random();
    const Uuid b = Uuid::random();
    EXPECT_NE(a, b);
    const std::string text = a.toString();
    EXPECT_EQ(text[14], '4');  // version 4
    // The variant fixes the top two bits of this digit to 10, leaving 8, 9, A or B.
    EXPECT_NE(std::string("89AB").find(text[19]), std::string::npos);  // RFC 4122 variant
    EXPECT_EQ(Uuid::fromString(text), a);
}

}  // namespace

/*
 * Checks the entry made at the start of a run: it takes the app's name and bundle identifier, the
 * current date, a new id and one queued item per reviewed file, in the order given.
 */
#include "frop/history_entry.h"

#include <gtest/gtest.h>

namespace {

using skarbo::FropHistoryEntry;
using skarbo::ReviewItem;
using Outcome = FropHistoryEntry::Item::Outcome;

TEST(HistoryEntry, NewRunQueuesEveryItemInOrder) {
    skarbo::InstalledApp app;
    app.url = "/Applications/Test.app";
    app.name = "Test";
    app.bundleIdentifier = "com.example.test";
    ReviewItem bundle;
    bundle.url = app.url;
    ReviewItem logs;
    logs.url = "/Users/ada/Library/Logs/Test";
    logs.kind = ReviewItem::Kind::logs;
    logs.match = ReviewItem::Match::name;

    // The clock is read on both sides of the construction, so the date can be checked without a
    // fixed clock.
    const double before = skarbo::secondsSinceReferenceDateNow();
    const FropHistoryEntry entry(app, {bundle, logs});
    const double after = skarbo::secondsSinceReferenceDateNow();

    EXPECT_GE(entry.date, before);
    EXPECT_LE(entry.date, after);
    EXPECT_GT(entry.date, 700000000.0);  // 2023 or later: the offset from 1970 was applied
    EXPECT_EQ(entry.appName, "Test");
    EXPECT_EQ(entry.bundleIdentifier, "com.example.test");
    ASSERT_EQ(entry.items.size(), 2u);
    EXPECT_EQ(entry.items[0].originalPath, "/Applications/Test.app");
    EXPECT_EQ(entry.items[1].originalPath, "/Users/ada/Library/Logs/Test");
    EXPECT_EQ(entry.items[1].kind, ReviewItem::Kind::logs);
    EXPECT_EQ(entry.items[1].match, ReviewItem::Match::name);
    for (const auto& item : entry.items) {
        EXPECT_EQ(item.outcome, Outcome::queued);
        // Fails if any one of the three is set: nothing has happened to a queued item yet.
        EXPECT_FALSE(item.trashPath || item.trashStamp || item.errorMessage);
    }
    // The same app gives a different id on a second run, even with no items.
    EXPECT_NE(FropHistoryEntry(app, {}).id, entry.id);
}

}  // namespace

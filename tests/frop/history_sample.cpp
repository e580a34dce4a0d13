/*
 * Builds the history entries that tests share, and holds the text the sample one must encode to.
 * sampleEntry and kSampleFile are two forms of the same data, so a change to one needs the
 * matching change in the other. The queued variant is derived from the sample, while entryAt makes
 * bare entries that differ in id.
 */
#include "history_sample.h"

#include "frop/history_codec.h"

namespace skarbo {
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// entry, not in skarbo::testing.
void PrintTo(const FropHistoryEntry& entry, std::ostream* out) { *out << encodeHistoryEntry(entry); }
}  // namespace skarbo

namespace skarbo::testing {

using Outcome = FropHistoryEntry::Item::Outcome;

FropHistoryEntry sampleEntry() {
    FropHistoryEntry entry;
    entry.id = *host::Uuid::fromString(kSampleId);
    // A quarter is exact in binary, so the date keeps its value when written as 756864000.25 and
    // read again.
    entry.date = 756864000.25;
    entry.appName = "Tëst App";
    entry.bundleIdentifier = "com.example.test";

    FropHistoryEntry::Item bundle;
    bundle.originalPath = "/Users/ada/Applications/Test.app";
    bundle.kind = ReviewItem::Kind::application;
    bundle.match = ReviewItem::Match::bundle;
    bundle.outcome = Outcome::moved;
    bundle.trashPath = "/Users/ada/.Trash/Test.app";
    // Extremes of each width: a negative device, the largest inode.
    bundle.trashStamp = FileStamp{-1, 18446744073709551615ULL, 16384, 0x00080000};

    FropHistoryEntry::Item cache;
    cache.originalPath = "/Users/ada/Library/Saved Application State/com.example.test.savedState";
    cache.kind = ReviewItem::Kind::savedState;
    cache.match = ReviewItem::Match::name;
    cache.outcome = Outcome::failed;
    cache.errorMessage = "This item changed after the scan. Scan the app again to review it.";

    FropHistoryEntry::Item group;
    group.originalPath = "/Users/ada/Library/Group Containers/group.example";
    group.kind = ReviewItem::Kind::sharedContainer;
    group.match = ReviewItem::Match::sharedGroup;
    group.outcome = Outcome::queued;

    // The items array in kSampleFile follows this order.
    entry.items = {bundle, cache, group};
    return entry;
}

FropHistoryEntry queuedSampleEntry() {
    FropHistoryEntry entry = sampleEntry();
    // Resets the optionals along with the outcome: the moved item carries trash fields and the
    // failed one an error message, and both would otherwise show up in the queued form.
    for (auto& item : entry.items) {
        item.outcome = Outcome::queued;
        item.trashPath.reset();
        item.trashStamp.reset();
        item.errorMessage.reset();
    }
    return entry;
}

// The extern declaration in the header gives this const external linkage; without it the string
// would be local to this source. Numbers stand in decimal, so the flags 0x00080000 read 524288.
const std::string kSampleFile = R"({
  "appName": "Tëst App",
  "bundleIdentifier": "com.example.test",
  "date": 756864000.25,
  "id": "3F2504E0-4F89-41D3-9A0C-0305E82C3301",
  "items": [
    {
      "kind": "Application",
      "match": "bundle",
      "originalPath": "/Users/ada/Applications/Test.app",
      "outcome": "moved",
      "trashPath": "/Users/ada/.Trash/Test.app",
      "trashStamp": {
        "device": -1,
        "flags": 524288,
        "inode": 18446744073709551615,
        "kind": 16384
      }
    },
    {
      "errorMessage": "This item changed after the scan. Scan the app again to review it.",
      "kind": "Saved State",
      "match": "name",
      "originalPath": "/Users/ada/Library/Saved Application State/com.example.test.savedState",
      "outcome": "failed"
    },
    {
      "kind": "Shared Container",
      "match": "sharedGroup",
      "originalPath": "/Users/ada/Library/Group Containers/group.example",
      "outcome": "queued"
    }
  ]
})";

FropHistoryEntry entryAt(double date, const std::string& appName) {
    FropHistoryEntry entry;
    entry.id = host::Uuid::random();
    entry.date = date;
    entry.appName = appName;
    return entry;
}

}  // namespace skarbo::testing

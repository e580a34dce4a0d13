/*
 * Starts the history entry of a new run from its reviewed items, and turns item outcomes into
 * their stored strings and back.
 */
#include "frop/history_entry.h"

#include <chrono>
#include <utility>

namespace skarbo {

double secondsSinceReferenceDateNow() {
    const std::chrono::duration<double> sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    // The system clock counts from the Unix epoch, so a Unix time of 978307260 gives 60.
    return sinceEpoch.count() - kReferenceDateOffset;
}

FropHistoryEntry::FropHistoryEntry(const InstalledApp& app, const std::vector<ReviewItem>& reviewItems)
    : id(host::Uuid::random()), date(secondsSinceReferenceDateNow()), appName(app.name),
      bundleIdentifier(app.bundleIdentifier), format(app.format) {
    items.reserve(reviewItems.size());
    // An item's position here is the index by which the journal later finds its slot.
    for (const ReviewItem& reviewed : reviewItems) {
        Item item;
        item.originalPath = reviewed.url;
        item.kind = reviewed.kind;
        item.match = reviewed.match;
        items.push_back(std::move(item));
    }
}

std::string_view storedString(FropHistoryEntry::Item::Outcome outcome) {
    using Outcome = FropHistoryEntry::Item::Outcome;
    switch (outcome) {
    case Outcome::queued: return "queued";
    case Outcome::moving: return "moving";
    case Outcome::moved: return "moved";
    case Outcome::failed: return "failed";
    case Outcome::skipped: return "skipped";
    }
    // Reached only by a value outside the enumerators.
    return "queued";
}

std::optional<FropHistoryEntry::Item::Outcome> outcomeFromStoredString(std::string_view s) {
    using Outcome = FropHistoryEntry::Item::Outcome;
    // A new outcome must be listed here too, or its stored string would read back as nothing. The
    // match is exact: "Moved" finds none.
    for (Outcome outcome : {Outcome::queued, Outcome::moving, Outcome::moved, Outcome::failed, Outcome::skipped})
        if (storedString(outcome) == s) return outcome;
    return std::nullopt;
}

}  // namespace skarbo

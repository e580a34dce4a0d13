#include "frop/history_search.h"

#include "host/text/text.h"

namespace skarbo {

std::string_view resultText(FropHistoryEntry::Item::Outcome outcome) {
    using Outcome = FropHistoryEntry::Item::Outcome;
    switch (outcome) {
        case Outcome::queued:
        case Outcome::skipped: return "Not attempted";
        case Outcome::moving: return "Move unconfirmed";
        case Outcome::moved: return "Moved to Trash";
        case Outcome::failed: return "Move failed";
    }
    return {};
}

bool isAlarmingResult(FropHistoryEntry::Item::Outcome outcome) {
    using Outcome = FropHistoryEntry::Item::Outcome;
    return outcome == Outcome::moving || outcome == Outcome::failed;
}

namespace {

bool itemMatches(const FropHistoryEntry::Item& item, std::string_view needle) {
    const auto contains = [needle](std::string_view text) {
        return host::containsIgnoringCaseAndDiacritics(text, needle);
    };
    if (contains(item.originalPath)) return true;
    if (item.trashPath && contains(*item.trashPath)) return true;
    if (contains(storedString(item.kind))) return true;
    const auto note = matchNote(item.match);
    return note && contains(*note);
}

}  // namespace

std::vector<FropHistoryEntry> searchHistory(const std::vector<FropHistoryEntry>& entries, std::string_view query) {
    const std::string_view needle = host::trimmingWhiteSpaceAndLineBreaks(query);
    if (needle.empty()) return entries;
    std::vector<FropHistoryEntry> result;
    for (const auto& entry : entries) {
        if (host::containsIgnoringCaseAndDiacritics(entry.appName, needle) ||
            (entry.bundleIdentifier && host::containsIgnoringCaseAndDiacritics(*entry.bundleIdentifier, needle))) {
            result.push_back(entry);
            continue;
        }
        FropHistoryEntry narrowed = entry;
        narrowed.items.clear();
        for (const auto& item : entry.items)
            if (itemMatches(item, needle)) narrowed.items.push_back(item);
        if (!narrowed.items.empty()) result.push_back(std::move(narrowed));
    }
    return result;
}

}  // namespace skarbo

/*
 * Decides whether a history entry matches what the user typed, either on the entry itself or on a
 * compact key made from it. searchHistory copies each entry and lets narrowToSearch cut the copy
 * down; searchKeyOf flattens an entry into one string and two bit sets, which HistoryQuery::keeps
 * tests in place of the entry. Both ways must give the same answer, so a text searched in one has
 * to be covered in the other. The field layout written by appendField is the one keeps walks, and
 * the two must change together.
 */
#include "frop/history_search.h"

#include <algorithm>
#include <cstring>

#include "host/text/plain_search.h"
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

// The name and identifier are tested first because a hit there must leave the items untouched. On
// a false result the items have already been erased, which is why searchHistory passes a copy.
bool narrowToSearch(FropHistoryEntry& entry, std::string_view needle) {
    if (host::containsIgnoringCaseAndDiacritics(entry.appName, needle) ||
        (entry.bundleIdentifier && host::containsIgnoringCaseAndDiacritics(*entry.bundleIdentifier, needle)))
        return true;
    std::erase_if(entry.items, [needle](const FropHistoryEntry::Item& item) { return !itemMatches(item, needle); });
    return !entry.items.empty();
}

std::vector<FropHistoryEntry> searchHistory(const std::vector<FropHistoryEntry>& entries, std::string_view query) {
    const std::string_view needle = host::trimmingWhiteSpaceAndLineBreaks(query);
    if (needle.empty()) return entries;
    std::vector<FropHistoryEntry> result;
    for (const auto& entry : entries) {
        FropHistoryEntry narrowed = entry;
        if (narrowToSearch(narrowed, needle)) result.push_back(std::move(narrowed));
    }
    return result;
}

namespace {

void appendField(HistorySearchKey& key, std::string_view text) {
    if (host::plainTextFoldsByCase() && host::isPlainText(text)) {
        key.text += HistorySearchKey::kPlainField;
        host::appendAsciiLowercase(key.text, text);
        key.text += '\0';
        return;
    }
    // Any byte may stand in a stored text, a zero byte too: the field's
    // length goes before it.
    key.plain = false;
    key.text += HistorySearchKey::kOtherField;
    auto length = static_cast<std::uint32_t>(text.size());
    // A length of 300 (0x12c) is written as the bytes 2c 01 00 00.
    for (int i = 0; i < 4; ++i, length >>= 8) key.text += static_cast<char>(length & 0xff);
    key.text += text;
}

template <typename Enum>
std::uint32_t bitOf(Enum value) {
    const auto index = static_cast<unsigned>(value);
    // Shifting a 32-bit value by 32 or more is undefined, so a larger index gets no bit; index 3
    // gives 8.
    return index < 32 ? std::uint32_t{1} << index : 0;
}

}  // namespace

HistorySearchKey searchKeyOf(const FropHistoryEntry& entry) {
    HistorySearchKey key;
    // The two extra bytes for each text are its mark and closing zero. A field stored with a
    // length needs five, so the string may still grow.
    std::size_t size = entry.appName.size() + 2 + (entry.bundleIdentifier ? entry.bundleIdentifier->size() + 2 : 0);
    for (const auto& item : entry.items)
        size += item.originalPath.size() + 2 + (item.trashPath ? item.trashPath->size() + 2 : 0);
    key.text.reserve(size);
    appendField(key, entry.appName);
    if (entry.bundleIdentifier) appendField(key, *entry.bundleIdentifier);
    for (const auto& item : entry.items) {
        appendField(key, item.originalPath);
        if (item.trashPath) appendField(key, *item.trashPath);
        key.kinds |= bitOf(item.kind);
        key.matches |= bitOf(item.match);
    }
    return key;
}

HistoryQuery::HistoryQuery(std::string_view query) : needle_(host::trimmingWhiteSpaceAndLineBreaks(query)) {
    if (needle_.empty()) return;
    plain_ = host::plainTextFoldsByCase() && host::isPlainText(needle_);
    if (plain_) host::appendAsciiLowercase(lowered_, needle_);
    // The few kind labels and match notes are searched once here.
    for (unsigned n = 0; n < 32; ++n) {
        const auto kind = static_cast<ReviewItem::Kind>(n);
        const std::string_view label = storedString(kind);
        if (!label.empty() && host::containsIgnoringCaseAndDiacritics(label, needle_)) kinds_ |= bitOf(kind);
        // Notes are asked for only up to sharedGroup: a match value added after it needs this
        // bound moved, or keeps would miss entries that narrowToSearch finds by their note.
        if (n > static_cast<unsigned>(ReviewItem::Match::sharedGroup)) continue;
        const auto note = matchNote(static_cast<ReviewItem::Match>(n));
        if (note && host::containsIgnoringCaseAndDiacritics(*note, needle_))
            matches_ |= bitOf(static_cast<ReviewItem::Match>(n));
    }
}

bool HistoryQuery::keepsText(std::string_view text, bool lowered) const {
    // Bytes can be compared only when both sides are lower-cased; a needle that is not plain takes
    // the slower search even on a lowered field.
    if (plain_ && lowered)
        return ::memmem(text.data(), text.size(), lowered_.data(), lowered_.size()) != nullptr;
    return host::containsIgnoringCaseAndDiacritics(text, needle_);
}

bool HistoryQuery::keeps(const HistorySearchKey& key) const {
    if (needle_.empty()) return true;
    if ((key.kinds & kinds_) != 0 || (key.matches & matches_) != 0) return true;
    // A plain needle never holds a mark or a zero byte, so one search of the
    // whole text finds it only inside a field.
    if (plain_ && key.plain) return keepsText(key.text, true);
    std::string_view rest = key.text;
    while (!rest.empty()) {
        const char mark = rest.front();
        rest.remove_prefix(1);
        if (mark == HistorySearchKey::kPlainField) {
            // Without a closing zero, find gives npos and the field runs to the end of the key.
            const std::size_t end = std::min(rest.find('\0'), rest.size());
            if (keepsText(rest.substr(0, end), true)) return true;
            rest.remove_prefix(std::min(end + 1, rest.size()));
            continue;
        }
        if (rest.size() < 4) return false;
        std::size_t length = 0;
        // Read from the highest byte down, 2c 01 00 00 gives 300 again; the unsigned cast keeps
        // bytes above 0x7f from turning negative.
        for (int i = 3; i >= 0; --i) length = (length << 8) | static_cast<unsigned char>(rest[static_cast<std::size_t>(i)]);
        rest.remove_prefix(4);
        // A length beyond what is left is cut to it, so remove_prefix stays in range.
        length = std::min(length, rest.size());
        if (keepsText(rest.substr(0, length), false)) return true;
        rest.remove_prefix(length);
    }
    return false;
}

}  // namespace skarbo

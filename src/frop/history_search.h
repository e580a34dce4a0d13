#pragma once
// Reading the history back for people: the result text of an item and the
// search that narrows entries to what the user is looking for.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frop/history_entry.h"

namespace skarbo {

// "Not attempted", "Move unconfirmed", "Moved to Trash", "Move failed".
std::string_view resultText(FropHistoryEntry::Item::Outcome outcome);
// Results shown in red: an unconfirmed move and a failure.
bool isAlarmingResult(FropHistoryEntry::Item::Outcome outcome);

// The entries that match `query` (trimmed of white space and line breaks;
// empty keeps everything). An entry whose application name or identifier
// contains it stays whole; otherwise only its items whose path, trash path,
// kind label or match note contains it stay, and an entry left with none is
// dropped. Containment ignores letter case and diacritics. Error messages,
// outcomes and dates are never searched.
std::vector<FropHistoryEntry> searchHistory(const std::vector<FropHistoryEntry>& entries, std::string_view query);

// What searchHistory keeps of one entry, for `needle`, a query already
// trimmed and not empty: whether the entry stays, and when it stays for its
// items alone, `entry` left with only those.
bool narrowToSearch(FropHistoryEntry& entry, std::string_view needle);

// The texts of an entry that searchHistory looks at, prepared once for many
// searches: the names and paths as one text, and the kinds and match notes
// of its items as sets. A long history keeps this instead of the entries.
struct HistorySearchKey {
    // Each searched text, the application name and identifier first, then
    // every item's path and Trash path, behind a mark: kPlainField for a
    // plain text (host/text/plain_search.h) kept lower-cased and ended by a
    // zero byte; kOtherField for any other, kept as stored after its length
    // (four bytes, least significant first).
    std::string text;
    std::uint32_t kinds = 0;    // bit n: an item of ReviewItem::Kind n
    std::uint32_t matches = 0;  // bit n: an item of ReviewItem::Match n
    bool plain = true;          // every text is kept lower-cased

    static constexpr char kPlainField = '\x01';
    static constexpr char kOtherField = '\x02';

    friend bool operator==(const HistorySearchKey&, const HistorySearchKey&) = default;
};

HistorySearchKey searchKeyOf(const FropHistoryEntry& entry);

// A search prepared once for every entry it is asked about.
class HistoryQuery {
public:
    // `query` as searchHistory takes it.
    explicit HistoryQuery(std::string_view query);

    // Whether the query is empty after trimming: everything is kept.
    bool empty() const { return needle_.empty(); }
    // The trimmed query.
    const std::string& needle() const { return needle_; }
    // Whether plain texts are searched byte for byte, lower-cased: the
    // needle is plain and the collation agrees.
    bool plain() const { return plain_; }
    // Whether searchHistory keeps the entry whose key this is (whole or
    // narrowed to some of its items).
    bool keeps(const HistorySearchKey& key) const;

private:
    bool keepsText(std::string_view text, bool lowered) const;

    std::string needle_;
    std::string lowered_;   // the needle lower-cased, when it is plain
    bool plain_ = false;    // plain texts are searched byte for byte
    std::uint32_t kinds_ = 0;
    std::uint32_t matches_ = 0;
};

}  // namespace skarbo

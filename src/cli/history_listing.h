#pragma once
// The History as the history command prints it: every entry read, narrowed
// by the search and formatted on worker threads, and kept only as its text,
// newest first. An entry's text is about the size of its decoded form, and
// most of the work on an entry (the parse, the state of each item read from
// the disk, the formatting) is done where it was read, with no thread
// waiting for another until the last entry is done.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "frop/frop_history.h"
#include "frop/put_back.h"

namespace skarbo::cli {

// Appends the printed form of `entry` to `out`, reading the state of its
// items with `states`, its thread's own. Called on several threads at once.
using EntryFormatter = std::function<void(std::string& out, const FropHistoryEntry& entry, PutBackStates& states)>;

struct FormattedHistory {
    std::vector<std::string_view> entries;  // newest first, equal dates in listing order; into `blocks`
    std::int64_t unreadableCount = 0;       // ".json" files that could not be read or decoded
    std::vector<std::string> blocks;
};

// The entries of `history` that `search` keeps (searchHistory's rules; an
// empty search keeps everything), each as `format` prints it. Throws as
// FropHistory::load() does, and what `format` throws.
FormattedHistory formatHistory(const FropHistory& history, std::string_view search, const EntryFormatter& format);

}  // namespace skarbo::cli

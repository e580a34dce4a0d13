#pragma once
// Finding one entry of the history by its id, or the start of it, without
// reading the whole history: a command that acts on one frop reads the
// files that may hold it, and no others, so that it costs the same with ten
// entries or a hundred thousand.
#include <string>
#include <string_view>
#include <vector>

#include "frop/frop_history.h"

namespace skarbo {

// An entry found, and the file of the history folder that holds it.
struct HistoryMatch {
    FropHistoryEntry entry;
    std::string path;
    friend bool operator==(const HistoryMatch&, const HistoryMatch&) = default;
};

// The entries of `history` whose id starts with `idPrefix`, in either
// letter case, one for each file that holds one (a copied file holds the
// same entry as its original), in the order of their paths.
//
// An entry is written under its own name, "<ID>.json" with the id in its
// canonical upper-case form. For a whole id that file alone is read when it
// holds the entry: nothing is listed. Otherwise only the folder's names are
// listed, and of the files so named only those whose name starts with the
// prefix are read. Every other ".json" file (a copy, a name changed by
// hand) may hold any entry and is read too; there are few. A file named for
// another id that holds this one is not found. Hidden files, files that cannot be read and
// files that do not decode are passed over, as FropHistory::load passes
// over them. A folder that does not exist holds nothing; throws
// host::Failure as FropHistory::load does when there is no folder because
// there is no home, or the folder cannot be listed.
std::vector<HistoryMatch> findEntriesByIdPrefix(const FropHistory& history, std::string_view idPrefix);

}  // namespace skarbo

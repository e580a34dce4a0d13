#pragma once
// A format's location rules: a fixed table of rows, each naming a folder
// and how the name of an entry in it is built from one part of the
// application's identity. Expanded, a table gives the exact locations the
// search looks at: whole entry names, never a pattern or a partial match,
// save the host-specific rows, whose entries carry the machine's UUID.
//
// A format brings its table and fills an AppIdentity; the search and the
// shared-item check take both and know nothing of the format.
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/records.h"
#include "engine/search/app_identity.h"

namespace skarbo {

// How a row builds an entry name from its identity part.
enum class EntryForm {
    exact,         // the part followed by the row's suffix
    hostSpecific,  // each entry of the folder named <part>.<hardware UUID><suffix>
};

struct LocationRule {
    IdentityPart part;
    std::string_view folder;  // relative to the folder the table is expanded in
    std::string_view suffix;
    ReviewItem::Kind kind;
    EntryForm form = EntryForm::exact;
};

// One location to look at: an entry of a folder below the folder the table
// was expanded in.
struct Location {
    std::string_view folder;  // a row's folder: tables live as long as the program
    std::string name;
    ReviewItem::Kind kind;
    ReviewItem::Match match;
    std::string source;  // the identifier, name or group the entry was built from

    friend bool operator==(const Location&, const Location&) = default;
};

// The names in the folders of host-specific rows, sorted, by the rows'
// folder: read once per scan and used for every application expanded in it.
using FolderEntries = std::map<std::string_view, std::vector<std::string>>;

// How an item found through `part` was matched: bundle for the identifier,
// name for a name or a program, sharedGroup for a group.
ReviewItem::Match matchOf(IdentityPart part);

// The folders below `root` of the host-specific rows whose part `identity`
// has, listed; one that cannot be listed has no entries.
FolderEntries listHostSpecificFolders(std::span<const LocationRule> rules, const std::string& root,
                                      const AppIdentity& identity);

// The locations the rows of `part` build from `identity`, in the order they
// are probed: for each value of the part in turn, its rows in table order; a
// host-specific row gives its folder's qualifying entries in `entries` order.
std::vector<Location> expand(std::span<const LocationRule> rules, IdentityPart part, const AppIdentity& identity,
                             const FolderEntries& entries);

}  // namespace skarbo

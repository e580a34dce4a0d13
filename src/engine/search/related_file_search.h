#pragma once
// The search for an application's related files: each location its rules
// build is probed, and an entry becomes an item only when it is really there
// and safe to propose. It must be an entry of its folder itself (the name a
// single component), a regular file or a folder reached through no symbolic
// link, not protected by the system, neither holding nor inside the
// application bundle, not this program's own data, not a folder kept out of
// the search nor one holding it, and not already found.
#include <map>
#include <optional>
#include <set>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "engine/records.h"
#include "engine/search/location_rules.h"
#include "engine/search/probe_note.h"
#include "engine/size_reader.h"
#include "host/error/result.h"
#include "host/fs/file_status.h"

namespace skarbo {

class RelatedFileSearch {
public:
    // Searches below `root` for `app`, whose bundle item is already in
    // `items`; found items are added to `items`, measured by `reader`.
    // `ownData` is this program's data folder; `observer` hears of every
    // candidate and what became of it. `items` and `reader` must outlive the
    // search.
    RelatedFileSearch(const InstalledApp& app, std::string root, const std::string& ownData,
                      std::vector<ReviewItem>& items, SizeReader& reader, std::stop_token stop,
                      ProbeObserver observer);

    // Probes, in order, the locations the rows of `part` build from
    // `identity`; nothing once a stop is requested.
    void probe(std::span<const LocationRule> rules, IdentityPart part, const AppIdentity& identity,
               const FolderEntries& entries);
    // The same with the rows expanded below `root` in place of the search's
    // own: for a format whose rows live in more than one base folder.
    void probe(const std::string& root, std::span<const LocationRule> rules, IdentityPart part,
               const AppIdentity& identity, const FolderEntries& entries);
    // Probes the entry `name` of the absolute folder `folder`, found as
    // `kind` through `match` from `source` (what the name was built from).
    void probeEntry(const std::string& folder, const std::string& name, ReviewItem::Kind kind,
                    ReviewItem::Match match, const std::string& source);

    // Another folder of this program's own data, never proposed.
    void addOwnData(const std::string& folder);
    // A folder the desktop keeps for every application's files (the menu's
    // entries, the icons, the Trash): neither it nor a folder holding it is
    // ever proposed, whatever name leads to it.
    void keepOut(const std::string& folder);

private:
    // Entry names by their composed form.
    using Listing = std::map<std::string, std::vector<std::string>>;

    // The entries of `folder` whose names are canonically equivalent to
    // `name`, in byte order; `name` alone when the folder cannot be listed.
    // Each folder is listed once per search.
    const std::vector<std::string>& namesLike(const std::string& folder, const std::string& name);

    // Whether the folder `parent` ignores letter case where `name`, found
    // there with `status`, has letters: the name with their case swapped
    // reaches the same file.
    bool reachedUnderAnotherCase(const std::string& parent, const std::string& name, const host::FileStatus& status);

    // What becomes of `candidate`, an entry of `parent` with `status`: why it
    // is left out, or nothing once it is added to the items.
    std::optional<ProbeNote::Verdict> assess(const std::string& candidate, const host::Result<host::FileStatus>& status,
                                             const std::string& parent, ReviewItem::Kind kind,
                                             ReviewItem::Match match);

    // Whether `folder` is reached from "/" without a symbolic link, as it
    // was when the search first asked: a location's folder holds several
    // candidates, and each component on its way costs a status call.
    bool isReachedWithoutLinks(const std::string& folder);

    std::string root_;
    std::vector<ReviewItem>& items_;
    SizeReader& reader_;
    std::stop_token stop_;
    ProbeObserver observer_;
    std::set<std::string> seen_;  // exact strings: the first probe of a path wins
    std::string appFolded_;
    std::vector<std::string> ownFolded_;
    std::vector<std::string> keptOutFolded_;
    std::map<std::string, std::optional<Listing>> listings_;
    std::vector<std::string> exactName_;
    std::map<std::string, bool> reachedWithoutLinks_;
};

}  // namespace skarbo

#pragma once
// The check of a scan's items against the other installed applications: an
// item that another application's identity would also reach by the same
// rules may be that application's too, so the review names it there and
// does not select the item by itself.
#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/records.h"
#include "engine/search/location_rules.h"

namespace skarbo {

class SharedItemCheck {
public:
    // `items` are the scan's items of `app`, its bundle first; the other
    // applications' locations are built below `root` by `rules`, with the
    // host-specific entries the scan listed. `items` and `entries` must
    // outlive the check.
    SharedItemCheck(const InstalledApp& app, std::vector<ReviewItem>& items, std::string root,
                    std::span<const LocationRule> rules, const FolderEntries& entries);
    // A check whose caller builds the other applications' locations itself
    // (a format whose rows live in several base folders) and hands them to
    // claimPaths.
    SharedItemCheck(const InstalledApp& app, std::vector<ReviewItem>& items);

    // False when nothing but the bundle was found: no other application
    // needs to be read then.
    bool hasItems() const { return !indexByPath_.empty(); }
    // Whether an item lies in a folder of the group rows: only then can
    // another application's groups claim anything, and only then are they
    // worth the signature they are read from.
    bool needsGroups() const { return needsGroups_; }
    // Whether `other` is the application itself, under whatever path, or a
    // bundle inside it, as the file system tells objects apart: a copy whose
    // name differs only in letter case is another application where the
    // file system keeps both. Each folder above the others is looked at
    // once per check: most of them share their folders.
    bool isItself(const InstalledApp& other);

    // Names `other` in every item that the rules build from `identity`, after
    // the applications named before: call it in the catalogue's order, each
    // application once.
    void claim(const InstalledApp& other, const AppIdentity& identity);

    // The item at `path` was made for this very application (a desktop
    // entry that starts its file, an icon named after its file): no other
    // application can claim it.
    void keepOwn(const std::string& path);
    // Names `other` in every item whose exact path is one of `paths`, the
    // locations it would reach by the same rules; after the applications
    // named before, each application once.
    void claimPaths(const AppReference& other, const std::vector<std::string>& paths);

private:
    const InstalledApp& app_;
    std::vector<ReviewItem>& items_;
    std::string root_;
    std::span<const LocationRule> rules_;
    const FolderEntries& entries_;
    // Every item but the bundle itself, by its path in composed form: the
    // search builds another application's candidates the same way and finds
    // an entry under either Unicode form of its name, so canonically equal
    // text is the same location (both entries, when both forms exist).
    std::multimap<std::string, std::size_t> indexByPath_;
    bool needsGroups_ = false;
    // Folders above other applications, by whether each is the bundle.
    std::map<std::string, bool> foldersThatAreIt_;
};

}  // namespace skarbo

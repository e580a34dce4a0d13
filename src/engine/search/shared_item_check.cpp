#include "engine/search/shared_item_check.h"

#include <algorithm>
#include <set>
#include <utility>

#include "engine/name_checks.h"
#include "engine/path_comparison.h"
#include "host/fs/file_status.h"
#include "host/fs/paths.h"
#include "host/text/text.h"

namespace skarbo {

SharedItemCheck::SharedItemCheck(const InstalledApp& app, std::vector<ReviewItem>& items, std::string root,
                                 std::span<const LocationRule> rules, const FolderEntries& entries)
    : app_(app), items_(items), root_(std::move(root)), rules_(rules), entries_(entries) {
    // The folders an app group's items live in, made once rather than once
    // for each item.
    std::vector<std::string> groupFolders;
    for (const auto& rule : rules_)
        if (rule.part == IdentityPart::group) groupFolders.push_back(host::appending(root_, rule.folder));
    for (std::size_t i = 1; i < items_.size(); ++i) {
        indexByPath_.emplace(host::composed(items_[i].url), i);
        const auto& url = items_[i].url;
        needsGroups_ = needsGroups_ || std::any_of(groupFolders.begin(), groupFolders.end(), [&url](const auto& folder) {
                           return isSameOrInside(url, folder);
                       });
    }
}

bool SharedItemCheck::isItself(const InstalledApp& other) {
    if (host::sameObjectIdentity(other.stamp, app_.stamp) || isSameOrInside(other.url, app_.url)) return true;
    // Whether a path lies inside the bundle is for the file system to say:
    // on one that tells letter case apart, "notes.app" beside "Notes.app" is
    // another application, and on one that does not, its folders are the
    // bundle's own. So each folder above the other's path is compared with
    // the bundle by identity, never by its spelling.
    for (std::string folder = host::deletingLastComponent(other.url); folder.size() > 1;
         folder = host::deletingLastComponent(folder)) {
        const auto [known, added] = foldersThatAreIt_.try_emplace(folder, false);
        if (added) {
            const auto stamp = FileStamp::capture(folder);
            known->second = stamp && host::sameObjectIdentity(*stamp, app_.stamp);
        }
        if (known->second) return true;
    }
    return false;
}

void SharedItemCheck::claim(const InstalledApp& other, const AppIdentity& identity) {
    std::set<std::size_t> claimed;
    for (const auto part : {IdentityPart::identifier, IdentityPart::name, IdentityPart::group}) {
        for (const auto& location : expand(rules_, part, identity, entries_)) {
            if (!isSingleComponent(location.name)) continue;
            const auto [first, last] = indexByPath_.equal_range(
                host::composed(host::appending(host::appending(root_, location.folder), location.name)));
            for (auto it = first; it != last; ++it) claimed.insert(it->second);
        }
    }
    for (const auto index : claimed) items_[index].sharedWith.push_back({other.name, other.url});
}

namespace {

// The host-specific entries of a check that has no rows.
const FolderEntries& noEntries() {
    static const FolderEntries none;
    return none;
}

}  // namespace

SharedItemCheck::SharedItemCheck(const InstalledApp& app, std::vector<ReviewItem>& items)
    : SharedItemCheck(app, items, std::string(), {}, noEntries()) {}

void SharedItemCheck::keepOwn(const std::string& path) { indexByPath_.erase(path); }

void SharedItemCheck::claimPaths(const AppReference& other, const std::vector<std::string>& paths) {
    std::set<std::size_t> claimed;
    for (const auto& path : paths)
        if (const auto it = indexByPath_.find(path); it != indexByPath_.end()) claimed.insert(it->second);
    for (const auto index : claimed) items_[index].sharedWith.push_back(other);
}

}  // namespace skarbo

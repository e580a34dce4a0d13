#include "engine/search/shared_item_check.h"

#include <set>
#include <utility>

#include "engine/name_checks.h"
#include "engine/path_comparison.h"
#include "host/fs/paths.h"

namespace skarbo {

SharedItemCheck::SharedItemCheck(const InstalledApp& app, std::vector<ReviewItem>& items, std::string root,
                                 std::span<const LocationRule> rules, const FolderEntries& entries)
    : app_(app), items_(items), root_(std::move(root)), rules_(rules), entries_(entries), appFolded_(folded(app.url)) {
    for (std::size_t i = 1; i < items_.size(); ++i) {
        indexByPath_.emplace(items_[i].url, i);
        for (const auto& rule : rules_)
            if (rule.part == IdentityPart::group)
                needsGroups_ = needsGroups_ || isSameOrInside(items_[i].url, host::appending(root_, rule.folder));
    }
}

bool SharedItemCheck::isItself(const InstalledApp& other) const {
    if (other.url == app_.url || other.stamp == app_.stamp) return true;
    return isSameOrInside(folded(other.url), appFolded_);
}

void SharedItemCheck::claim(const InstalledApp& other, const AppIdentity& identity) {
    std::set<std::size_t> claimed;
    for (const auto part : {IdentityPart::identifier, IdentityPart::name, IdentityPart::group}) {
        for (const auto& location : expand(rules_, part, identity, entries_)) {
            if (!isSingleComponent(location.name)) continue;
            const auto it =
                indexByPath_.find(host::appending(host::appending(root_, location.folder), location.name));
            if (it != indexByPath_.end()) claimed.insert(it->second);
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

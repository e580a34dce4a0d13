#include "engine/search/related_file_search.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "engine/name_checks.h"
#include "engine/path_comparison.h"
#include "host/fs/file_status.h"
#include "host/fs/listing.h"
#include "host/fs/paths.h"
#include "host/text/text.h"

namespace skarbo {

// The folded forms serve the containment tests, while seen_ keeps exact spellings. The items and
// the reader are held by reference.
RelatedFileSearch::RelatedFileSearch(const InstalledApp& app, std::string root, const std::string& ownData,
                                     std::vector<ReviewItem>& items, SizeReader& reader, std::stop_token stop,
                                     ProbeObserver observer)
    : root_(std::move(root)),
      items_(items),
      reader_(reader),
      stop_(std::move(stop)),
      observer_(std::move(observer)),
      seen_{app.url},
      appFolded_(folded(app.url)),
      ownFolded_{folded(ownData)} {}

void RelatedFileSearch::addOwnData(const std::string& folder) { ownFolded_.push_back(folded(folder)); }

void RelatedFileSearch::keepOut(const std::string& folder) { keptOutFolded_.push_back(folded(folder)); }

void RelatedFileSearch::probe(std::span<const LocationRule> rules, IdentityPart part, const AppIdentity& identity,
                              const FolderEntries& entries) {
    probe(root_, rules, part, identity, entries);
}

void RelatedFileSearch::probe(const std::string& root, std::span<const LocationRule> rules, IdentityPart part,
                              const AppIdentity& identity, const FolderEntries& entries) {
    for (const auto& location : expand(rules, part, identity, entries))
        probeEntry(host::appending(root, location.folder), location.name, location.kind, location.match,
                   location.source);
}

const std::vector<std::string>& RelatedFileSearch::namesLike(const std::string& folder, const std::string& name) {
    auto [listing, added] = listings_.try_emplace(folder);
    if (added) {
        if (auto names = host::listNames(folder)) {
            Listing byComposed;
            for (auto& entry : *names) byComposed[host::composed(entry)].push_back(std::move(entry));
            for (auto& [composedName, entries] : byComposed) std::sort(entries.begin(), entries.end());
            listing->second = std::move(byComposed);
        } else if (const int error = names.error().systemError; error == ENOENT || error == ENOTDIR) {
            // No such folder: nothing can be in it.
            listing->second = Listing();
        }
    }
    if (!listing->second) {
        // A folder that can be searched but not read: only the name as built
        // can be looked at.
        exactName_ = {name};
        return exactName_;
    }
    const auto found = listing->second->find(host::composed(name));
    static const std::vector<std::string> none;
    return found == listing->second->end() ? none : found->second;
}

bool RelatedFileSearch::isReachedWithoutLinks(const std::string& folder) {
    if (const auto known = reachedWithoutLinks_.find(folder); known != reachedWithoutLinks_.end()) return known->second;
    bool reached = false;
    // A plain path is reached without a link when its folder is and it is
    // no link itself: the folders of a search share most of their way, and
    // each is examined once. A link whose target cannot be read counts as a
    // link here, where resolving keeps it as a name. Any other path is
    // resolved whole.
    if (const auto plain = host::plainAbsolutePath(folder); plain && *plain == folder) {
        const auto status = host::linkStatus(folder);
        const bool isLink = status && status->kind == host::kKindSymlink;
        reached = !isLink && isReachedWithoutLinks(host::deletingLastComponent(folder));
    } else {
        reached = folder == "/" || (!folder.empty() && host::resolveSymlinks(folder) == folder);
    }
    reachedWithoutLinks_.emplace(folder, reached);
    return reached;
}

void RelatedFileSearch::probeEntry(const std::string& parent, const std::string& name, ReviewItem::Kind kind,
                                   ReviewItem::Match match, const std::string& source) {
    using Verdict = ProbeNote::Verdict;
    if (stop_.stop_requested()) return;
    const auto note = [&](const std::string& path, Verdict verdict) {
        if (observer_) observer_({path, source, kind, match, verdict});
    };
    if (!isSingleComponent(name)) return note(parent, Verdict::unsafeName);
    const auto consider = [&](const std::string& candidate, const host::Result<host::FileStatus>& status) {
        note(candidate, assess(candidate, status, parent, kind, match).value_or(Verdict::found));
    };

    // A name is the same name in either Unicode form: the file system keeps
    // the bytes it was given, so "Crème" may be stored composed or
    // decomposed. Every entry of the folder whose name is canonically
    // equivalent is a candidate; the entries come from the folder's own
    // listing, so each is a single component of it. A name that is its only
    // spelling needs no listing: its own status tells whether it is there,
    // unless the folder ignores letter case, where what it reaches may be
    // spelled otherwise.
    if (host::isOnlySpelling(name)) {
        const std::string candidate = host::appending(parent, name);
        const auto status = host::linkStatus(candidate);
        const bool settled = status ? !reachedUnderAnotherCase(parent, name, *status)
                                    : status.error().systemError == ENOENT || status.error().systemError == ENOTDIR;
        if (settled) return consider(candidate, status);
    }
    const auto& names = namesLike(parent, name);
    if (names.empty()) return note(host::appending(parent, name), Verdict::notThere);
    for (const auto& entryName : names) {
        const std::string candidate = host::appending(parent, entryName);
        consider(candidate, host::linkStatus(candidate));
    }
}

bool RelatedFileSearch::reachedUnderAnotherCase(const std::string& parent, const std::string& name,
                                                const host::FileStatus& status) {
    std::string swapped = name;
    bool hasLetters = false;
    for (char& c : swapped) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        else continue;
        hasLetters = true;
    }
    if (!hasLetters) return false;
    const auto other = host::linkStatus(host::appending(parent, swapped));
    return other && other->device == status.device && other->inode == status.inode;
}

std::optional<ProbeNote::Verdict> RelatedFileSearch::assess(const std::string& candidate,
                                                            const host::Result<host::FileStatus>& status,
                                                            const std::string& parent, ReviewItem::Kind kind,
                                                            ReviewItem::Match match) {
    using Verdict = ProbeNote::Verdict;
    if (!status) return Verdict::notThere;
    const FileStamp stamp = host::identityOf(*status);
    if (stamp.kind != host::kKindFolder && stamp.kind != host::kKindRegular)
        return stamp.kind == host::kKindSymlink ? Verdict::link : Verdict::wrongKind;
    if (stamp.flags & host::kFlagRestricted) return Verdict::restricted;
    // The candidate itself is no link (its status says so) and its name is
    // one entry of its folder: it is reached without a link exactly when its
    // folder is.
    if (!isReachedWithoutLinks(parent)) return Verdict::link;
    const std::string lowered = folded(candidate);
    if (isSameOrInside(appFolded_, lowered)) return Verdict::holdsBundle;
    if (isSameOrInside(lowered, appFolded_)) return Verdict::insideBundle;
    for (const auto& own : ownFolded_)
        if (isSameOrInside(own, lowered)) return Verdict::ownData;
    for (const auto& kept : keptOutFolded_)
        if (isSameOrInside(kept, lowered)) return Verdict::sharedFolder;
    if (!seen_.insert(candidate).second) return Verdict::duplicate;
    // A file's size is in the status just read.
    const auto size =
        stamp.kind == host::kKindFolder ? reader_.measure(candidate, true) : SizeMeasure{status->size, false};
    items_.push_back({candidate, kind, stamp, match, size.bytes, size.partial});
    return std::nullopt;
}

}  // namespace skarbo

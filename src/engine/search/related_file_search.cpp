#include "engine/search/related_file_search.h"

#include <algorithm>
#include <utility>

#include "engine/name_checks.h"
#include "engine/path_comparison.h"
#include "host/fs/file_status.h"
#include "host/fs/listing.h"
#include "host/fs/paths.h"
#include "host/text/text.h"

namespace skarbo {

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
      ownFolded_(folded(ownData)) {}

void RelatedFileSearch::probe(std::span<const LocationRule> rules, IdentityPart part, const AppIdentity& identity,
                              const FolderEntries& entries) {
    for (const auto& location : expand(rules, part, identity, entries)) probe(location);
}

const std::vector<std::string>& RelatedFileSearch::namesLike(const std::string& folder, const std::string& name) {
    auto [listing, added] = listings_.try_emplace(folder);
    if (added) {
        if (auto names = host::listNames(folder)) {
            Listing byComposed;
            for (auto& entry : *names) byComposed[host::composed(entry)].push_back(std::move(entry));
            for (auto& [composedName, entries] : byComposed) std::sort(entries.begin(), entries.end());
            listing->second = std::move(byComposed);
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

void RelatedFileSearch::probe(const Location& location) {
    using Verdict = ProbeNote::Verdict;
    if (stop_.stop_requested()) return;
    const std::string parent = host::appending(root_, location.folder);
    const auto note = [&](const std::string& path, Verdict verdict) {
        if (observer_) observer_({path, location.source, location.kind, location.match, verdict});
    };
    if (!isSingleComponent(location.name)) return note(parent, Verdict::unsafeName);
    // A name is the same name in either Unicode form: the file system keeps
    // the bytes it was given, so "Crème" may be stored composed or
    // decomposed. Every entry of the folder whose name is canonically
    // equivalent is a candidate; the entries come from the folder's own
    // listing, so each is a single component of it.
    const auto& names = namesLike(parent, location.name);
    if (names.empty()) return note(host::appending(parent, location.name), Verdict::notThere);
    for (const auto& name : names) {
        const std::string candidate = host::appending(parent, name);
        const auto stamp = FileStamp::capture(candidate);
        if (!stamp) {
            note(candidate, Verdict::notThere);
            continue;
        }
        if (stamp->kind != host::kKindFolder && stamp->kind != host::kKindRegular) {
            note(candidate, stamp->kind == host::kKindSymlink ? Verdict::link : Verdict::wrongKind);
            continue;
        }
        if (stamp->flags & host::kFlagRestricted) {
            note(candidate, Verdict::restricted);
            continue;
        }
        if (host::resolveSymlinks(candidate) != candidate) {
            note(candidate, Verdict::link);
            continue;
        }
        const std::string lowered = folded(candidate);
        if (isSameOrInside(appFolded_, lowered)) {
            note(candidate, Verdict::holdsBundle);
            continue;
        }
        if (isSameOrInside(lowered, appFolded_)) {
            note(candidate, Verdict::insideBundle);
            continue;
        }
        if (isSameOrInside(ownFolded_, lowered)) {
            note(candidate, Verdict::ownData);
            continue;
        }
        if (!seen_.insert(candidate).second) {
            note(candidate, Verdict::duplicate);
            continue;
        }
        const auto size = reader_.measure(candidate, stamp->kind == host::kKindFolder);
        items_.push_back({candidate, location.kind, *stamp, location.match, size.bytes, size.partial});
        note(candidate, Verdict::found);
    }
}

}  // namespace skarbo

#include "engine/search/related_file_search.h"

#include <utility>

#include "engine/name_checks.h"
#include "engine/path_comparison.h"
#include "host/fs/file_status.h"
#include "host/fs/paths.h"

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

void RelatedFileSearch::probeEntry(const std::string& parent, const std::string& name, ReviewItem::Kind kind,
                                   ReviewItem::Match match, const std::string& source) {
    using Verdict = ProbeNote::Verdict;
    if (stop_.stop_requested()) return;
    const auto note = [&](const std::string& path, Verdict verdict) {
        if (observer_) observer_({path, source, kind, match, verdict});
    };
    if (!isSingleComponent(name)) return note(parent, Verdict::unsafeName);
    const std::string candidate = host::appending(parent, name);
    const auto stamp = FileStamp::capture(candidate);
    if (!stamp) return note(candidate, Verdict::notThere);
    if (stamp->kind != host::kKindFolder && stamp->kind != host::kKindRegular)
        return note(candidate, stamp->kind == host::kKindSymlink ? Verdict::link : Verdict::wrongKind);
    if (stamp->flags & host::kFlagRestricted) return note(candidate, Verdict::restricted);
    if (host::resolveSymlinks(candidate) != candidate) return note(candidate, Verdict::link);
    const std::string lowered = folded(candidate);
    if (isSameOrInside(appFolded_, lowered)) return note(candidate, Verdict::holdsBundle);
    if (isSameOrInside(lowered, appFolded_)) return note(candidate, Verdict::insideBundle);
    for (const auto& own : ownFolded_)
        if (isSameOrInside(own, lowered)) return note(candidate, Verdict::ownData);
    for (const auto& kept : keptOutFolded_)
        if (isSameOrInside(kept, lowered)) return note(candidate, Verdict::sharedFolder);
    if (!seen_.insert(candidate).second) return note(candidate, Verdict::duplicate);
    const auto size = reader_.measure(candidate, stamp->kind == host::kKindFolder);
    items_.push_back({candidate, kind, *stamp, match, size.bytes, size.partial});
    note(candidate, Verdict::found);
}

}  // namespace skarbo

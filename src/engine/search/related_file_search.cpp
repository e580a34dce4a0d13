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
      ownFolded_(folded(ownData)) {}

void RelatedFileSearch::probe(std::span<const LocationRule> rules, IdentityPart part, const AppIdentity& identity,
                              const FolderEntries& entries) {
    for (const auto& location : expand(rules, part, identity, entries)) probe(location);
}

void RelatedFileSearch::probe(const Location& location) {
    using Verdict = ProbeNote::Verdict;
    if (stop_.stop_requested()) return;
    const std::string parent = host::appending(root_, location.folder);
    const auto note = [&](const std::string& path, Verdict verdict) {
        if (observer_) observer_({path, location.source, location.kind, location.match, verdict});
    };
    if (!isSingleComponent(location.name)) return note(parent, Verdict::unsafeName);
    const std::string candidate = host::appending(parent, location.name);
    const auto stamp = FileStamp::capture(candidate);
    if (!stamp) return note(candidate, Verdict::notThere);
    if (stamp->kind != host::kKindFolder && stamp->kind != host::kKindRegular)
        return note(candidate, stamp->kind == host::kKindSymlink ? Verdict::link : Verdict::wrongKind);
    if (stamp->flags & host::kFlagRestricted) return note(candidate, Verdict::restricted);
    if (host::resolveSymlinks(candidate) != candidate) return note(candidate, Verdict::link);
    const std::string lowered = folded(candidate);
    if (isSameOrInside(appFolded_, lowered)) return note(candidate, Verdict::holdsBundle);
    if (isSameOrInside(lowered, appFolded_)) return note(candidate, Verdict::insideBundle);
    if (isSameOrInside(ownFolded_, lowered)) return note(candidate, Verdict::ownData);
    if (!seen_.insert(candidate).second) return note(candidate, Verdict::duplicate);
    const auto size = reader_.measure(candidate, stamp->kind == host::kKindFolder);
    items_.push_back({candidate, location.kind, *stamp, location.match, size.bytes, size.partial});
    note(candidate, Verdict::found);
}

}  // namespace skarbo

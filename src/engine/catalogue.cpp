#include "engine/catalogue.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <utility>

#include "host/appimage/appimage_contents.h"
#include "host/fs/listing.h"
#include "host/fs/paths.h"
#include "host/text/text.h"

namespace skarbo {

namespace {

struct Candidate {
    std::string path;
    bool appImage = false;
};

// The bundles in `folder` and, `remainingDepth` levels down, in the ordinary
// folders below it, and the files there that may be AppImages (the reader
// checks their magic). Links, packages and bundles are never entered.
std::vector<Candidate> childApplications(const std::string& folder, int remainingDepth) {
    std::vector<Candidate> result;
    const auto listing = host::listFolder(folder);
    if (!listing) return result;
    for (const auto& entry : *listing) {
        if (!entry.propertiesRead || entry.isSymlink) continue;
        if (!entry.isFolder) {
            if (host::appImageType(entry.path) != host::AppImageType::none) result.push_back({entry.path, true});
            continue;
        }
        if (hasAppExtension(entry.name)) {
            result.push_back({entry.path, false});
            continue;
        }
        if (remainingDepth < 1 || entry.isPackage) continue;
        auto inner = childApplications(entry.path, remainingDepth - 1);
        result.insert(result.end(), std::make_move_iterator(inner.begin()), std::make_move_iterator(inner.end()));
    }
    return result;
}

}  // namespace

std::vector<BundleApp> readCatalogue(const BundleReader& reader, const AppImageReader& appImages,
                                     const std::vector<std::string>& roots, CatalogueCache* cache,
                                     const std::stop_token& stop) {
    std::map<std::string, BundleApp> byUrl;
    std::set<std::string> candidates;
    const auto ownStamp = reader.ownStamp();
    LinkFreeFolders linkFreeFolders;
    for (const auto& root : roots) {
        for (const auto& candidate : childApplications(root, 2)) {
            if (stop.stop_requested()) return {};
            candidates.insert(host::standardize(candidate.path));
            try {
                BundleApp listed = candidate.appImage
                                       ? BundleApp{appImages.read(candidate.path, ownStamp, &linkFreeFolders), {}}
                                       : reader.read(candidate.path, cache, ownStamp, &linkFreeFolders);
                const std::string url = listed.app.url;
                byUrl.insert_or_assign(url, std::move(listed));
            } catch (const UninstallError&) {
                // Refused applications are simply not listed.
            }
        }
    }
    // Whatever is no longer installed need not be remembered; refused
    // bundles still are, so they are not read again either.
    if (cache) cache->keepOnly(candidates);
    struct Keyed {
        BundleApp listed;
        std::string composedPath;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(byUrl.size());
    for (auto& [url, listed] : byUrl) keyed.push_back({std::move(listed), host::composed(url)});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        const int order = host::localizedStandardCompare(a.listed.app.name, b.listed.app.name);
        if (order != 0) return order < 0;
        return a.composedPath < b.composedPath;
    });
    std::vector<BundleApp> result;
    result.reserve(keyed.size());
    for (auto& k : keyed) result.push_back(std::move(k.listed));
    return result;
}

}  // namespace skarbo

/*
 * Finds the application bundles lying directly in a bundle's helper folders and merges the app
 * groups they are signed with. helperAppGroups takes its paths from helperApplications and passes
 * each to bundleAppGroups with the shared cache.
 */
#include "engine/bundle/helper_apps.h"

#include <algorithm>

#include "engine/bundle/app_group_reader.h"
#include "engine/bundle/bundle_reader.h"
#include "host/fs/listing.h"
#include "host/fs/paths.h"

namespace skarbo {

std::vector<std::string> helperApplications(const std::string& bundle) {
    std::vector<std::string> helpers;
    for (const char* relative : kHelperFolders) {
        // `bundle` must already be free of links: otherwise the resolved path below differs for
        // each folder and no helper is found.
        const std::string folder = host::appending(bundle, relative);
        // A folder on the way that is a link could lead anywhere: what lies
        // there is not the bundle's.
        if (host::resolveSymlinks(folder) != folder) continue;
        const auto listing = host::listFolder(folder);
        if (!listing) continue;
        for (const auto& entry : *listing)
            if (entry.propertiesRead && entry.isFolder && !entry.isSymlink && hasAppExtension(entry.name))
                helpers.push_back(entry.path);
    }
    return helpers;
}

std::vector<std::string> helperAppGroups(const std::string& bundle, CatalogueCache& cache) {
    std::vector<std::string> groups;
    for (const auto& helper : helperApplications(bundle)) {
        auto more = bundleAppGroups(helper, &cache);
        groups.insert(groups.end(), more.begin(), more.end());
    }
    std::sort(groups.begin(), groups.end());
    // std::unique drops only adjacent repeats, so the sort has to come first.
    groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
    return groups;
}

}  // namespace skarbo

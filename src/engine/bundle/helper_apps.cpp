#include "engine/bundle/helper_apps.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "engine/bundle/app_group_reader.h"
#include "engine/bundle/bundle_reader.h"
#include "host/fs/file_status.h"
#include "host/fs/listing.h"
#include "host/fs/paths.h"

namespace skarbo {

std::vector<std::string> helperApplications(const std::string& bundle) {
    std::vector<std::string> helpers;
    // A folder on the way that is a link could lead anywhere: what lies
    // there is not the bundle's. The bundle itself is reached without one,
    // so only the folders below it are looked at, each once ("Contents"
    // leads to all four), and the way ends at the first that is missing.
    std::map<std::string, bool> realFolders;
    const auto isRealFolder = [&](std::string_view relative) {
        for (std::size_t end = relative.find('/');; end = relative.find('/', end + 1)) {
            const std::string path(relative.substr(0, end));
            const auto [known, added] = realFolders.try_emplace(path, false);
            if (added) {
                const auto status = host::linkStatus(host::appending(bundle, path));
                known->second = status && status->kind == host::kKindFolder;
            }
            if (!known->second) return false;
            if (end == std::string_view::npos) return true;
        }
    };
    for (const char* relative : kHelperFolders) {
        if (!isRealFolder(relative)) continue;
        const std::string folder = host::appending(bundle, relative);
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

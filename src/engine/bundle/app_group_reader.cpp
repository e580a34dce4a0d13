#include "engine/bundle/app_group_reader.h"

#include <algorithm>
#include <cstdint>

#include "engine/bundle/code_signature.h"
#include "engine/name_checks.h"
#include "host/bundle/property_list.h"
#include "host/fs/file_status.h"
#include "host/fs/paths.h"
#include "host/fs/random_file.h"

namespace skarbo {

namespace {

// The valid app groups in the code signature of the executable at `path`,
// in ascending byte order; none when it cannot be read.
std::vector<std::string> signedGroups(const std::string& path) {
    auto file = host::RandomFile::open(path);
    if (!file) return {};
    const auto xml = embeddedEntitlements(file->size(), [&file](std::uint64_t offset, void* out, std::size_t length) {
        return file->readAt(offset, out, length);
    });
    if (!xml) return {};
    const auto groups = host::parseStringArray({reinterpret_cast<const std::uint8_t*>(xml->data()), xml->size()},
                                               "com.apple.security.application-groups");
    if (!groups) return {};

    std::vector<std::string> result;
    for (const auto& group : *groups)
        if (isBundleIdentifier(group)) result.push_back(group);
    std::sort(result.begin(), result.end());
    return result;
}

}  // namespace

std::vector<std::string> bundleAppGroups(const std::string& bundleUrl, CatalogueCache* cache) {
    const std::string bundle = host::standardize(bundleUrl);
    const auto info = cache ? cache->info(bundle, [&bundle] { return host::readBundleInfo(bundle); })
                            : host::readBundleInfo(bundle);
    if (!info) return {};
    const auto executable = info->find("CFBundleExecutable");
    if (executable == info->end()) return {};
    return executableAppGroups(bundle, executable->second, cache);
}

std::vector<std::string> executableAppGroups(const std::string& bundle, const std::string& executable,
                                             CatalogueCache* cache) {
    if (!isSingleComponent(executable)) return {};
    const std::string path = host::appending(bundle, "Contents/MacOS/" + executable);
    // The executable must lie inside the bundle; a link that leads out of it
    // would make us read (and attribute groups from) someone else's file.
    const std::string resolved = host::resolveSymlinks(path);
    const std::string resolvedBundle = host::resolveSymlinks(bundle);
    if (!resolved.starts_with(resolvedBundle + "/")) return {};

    const auto read = [&resolved] { return signedGroups(resolved); };
    return cache ? cache->groups(bundle, resolved, read) : read();
}

std::vector<std::string> listedAppGroups(const BundleApp& listed, CatalogueCache& cache) {
    const auto& executable = listed.executable;
    if (!executable || !isSingleComponent(*executable)) return {};
    const std::string& bundle = listed.app.url;
    const std::string path = host::appending(bundle, "Contents/MacOS/" + *executable);
    const auto stamp = host::contentStamp(path);
    if (!stamp) return {};
    // A link's own stamp says nothing of its target: resolve it every time.
    if (stamp->kind != host::kKindRegular) return executableAppGroups(bundle, *executable, &cache);
    // The stamp is that of the file the path reaches. A file read before
    // under the same stamp was inside the bundle then and is the same file
    // now, so only a new stamp needs the path examined and the file read.
    return cache.groups(bundle, path, *stamp, [&bundle, &path, &executable] {
        // The listing has just vetted the bundle, so no folder on its path is
        // a link. When neither "Contents" nor "MacOS" is one either (the
        // usual case), the path is its own resolution and lies inside the
        // bundle; otherwise it is resolved in full.
        const auto isFolder = [](const std::string& p) {
            const auto status = host::linkStatus(p);
            return status && status->kind == host::kKindFolder;
        };
        if (isFolder(host::appending(bundle, "Contents")) && isFolder(host::appending(bundle, "Contents/MacOS")))
            return signedGroups(path);
        return executableAppGroups(bundle, *executable, nullptr);
    });
}

}  // namespace skarbo

/*
 * Decides whether a path may be handled as an application bundle and, if so, builds its record
 * from the information list. read() tests the text of the path, then links, refused places, kind
 * and flags, and whether it is this program, and only then asks for the list, through the cache
 * when there is one. The stamp taken before these tests serves several of them and goes into the
 * record.
 */
#include "engine/bundle/bundle_reader.h"

#include <algorithm>
#include <utility>

#include "engine/name_checks.h"
#include "engine/path_comparison.h"
#include "host/bundle/property_list.h"
#include "host/fs/file_status.h"
#include "host/fs/paths.h"
#include "host/text/text.h"

namespace skarbo {

namespace {

// The first component of `path` that is a symbolic link, as a path; empty
// when none is (any more).
std::string firstLink(const std::string& path) {
    // The path grows one component at a time from its start, so the link nearest the root is the
    // one returned.
    std::string prefix;
    for (const auto& component : host::pathComponents(path)) {
        prefix = prefix.empty() ? component : host::appending(prefix, component);
        const auto stamp = FileStamp::capture(prefix);
        if (stamp && stamp->kind == host::kKindSymlink) return prefix;
    }
    return {};
}

}  // namespace

bool hasAppExtension(std::string_view path) { return host::lowercase(host::pathExtension(path)) == "app"; }

BundleReader::BundleReader(std::string ownBundle, const std::vector<std::string>& refusedRoots)
    : ownBundle_(std::move(ownBundle)) {
    for (const auto& root : refusedRoots) foldedRefusedRoots_.push_back(folded(root));
}

// Gives nothing when the bundle cannot be stamped; read() then recognises this program by its path
// alone.
std::optional<FileStamp> BundleReader::ownStamp() const { return FileStamp::capture(ownBundle_); }

BundleApp BundleReader::read(const std::string& url, CatalogueCache* cache, const std::optional<FileStamp>& ownStamp,
                             LinkFreeFolders* linkFreeFolders) const {
    using Error = UninstallError::Case;
    // Only absolute paths stand for file locations here.
    if (url.empty() || url.front() != '/' || url.find('\0') != std::string::npos)
        throw UninstallError(Error::invalidApplication);
    const std::string path = host::standardize(url);
    if (!hasAppExtension(path)) throw UninstallError(Error::invalidApplication);

    // Reached through a symbolic link: the bundle, or a folder above it, may
    // really live somewhere protected. A listing passes what it already knows
    // of the folders above, which its bundles share, so that only the bundle
    // itself is examined again.
    const auto stamp = FileStamp::capture(path);
    if (linkFreeFolders) {
        // A folder already in the map is not resolved again, so the map must not outlive its
        // listing: a folder replaced by a link later on would still count as free of links.
        const auto [known, added] = linkFreeFolders->try_emplace(host::deletingLastComponent(path), false);
        if (added) known->second = host::resolveSymlinks(known->first) == known->first;
        if (!known->second || (stamp && stamp->kind == host::kKindSymlink))
            throw UninstallError(Error::protectedApplication);
    } else if (host::resolveSymlinks(path) != path) {
        // Here the error also carries the link that was found, which the listing branch does not
        // look for.
        throw UninstallError(Error::protectedApplication, firstLink(path));
    }

    // The protected roots, the user's Trash and the host's home trash.
    const std::string lowered = folded(path);
    // Both sides must be folded the same way, or a root would not match a path that differs only
    // in what folding evens out.
    for (const auto& root : foldedRefusedRoots_)
        if (isSameOrInside(lowered, root)) throw UninstallError(Error::protectedApplication);

    const auto components = host::pathComponents(path);
    for (const auto& component : components)
        if (isTrashComponent(component)) throw UninstallError(Error::protectedApplication);
    // The last component is the bundle itself and must end in ".app", so just the folders above it
    // are tested: "/Applications/Outer.app/Contents/Inner.app" is refused because of "Outer.app".
    for (std::size_t i = 0; i + 1 < components.size(); ++i)
        if (host::lowercase(components[i]).ends_with(".app"))
            throw UninstallError(Error::protectedApplication);

    // From here on the stamp is known to exist; the lines below dereference it without a test.
    if (!stamp || stamp->kind != host::kKindFolder) throw UninstallError(Error::invalidApplication);
    if (stamp->flags & host::kFlagRestricted) throw UninstallError(Error::protectedApplication);

    if (path == ownBundle_) throw UninstallError(Error::protectedApplication);
    if (ownStamp && *ownStamp == *stamp)
        throw UninstallError(Error::protectedApplication);

    const auto info = cache ? cache->info(path, [&path] { return host::readBundleInfo(path); })
                            : host::readBundleInfo(path);
    if (!info) throw UninstallError(Error::invalidApplication);
    // The pointer leads into `info` and is valid only as long as that map; null means the key is
    // absent.
    const auto value = [&info](const char* key) -> const std::string* {
        const auto it = info->find(key);
        return it == info->end() ? nullptr : &it->second;
    };
    // A list without a package type is refused just like one with a type other than "APPL".
    if (const auto* type = value("CFBundlePackageType"); !type || *type != "APPL")
        throw UninstallError(Error::invalidApplication);

    BundleApp bundle;
    InstalledApp& app = bundle.app;
    app.url = path;
    // The display name wins over the bundle name. A blank one is passed over, and with neither the
    // file name serves: "Tool.app" gives "Tool".
    for (const char* key : {"CFBundleDisplayName", "CFBundleName"}) {
        if (const auto* name = value(key); name && !isBlank(*name)) {
            app.name = *name;
            break;
        }
    }
    if (app.name.empty()) app.name = host::deletingPathExtension(host::lastComponent(path));
    // An invalid identifier is dropped without an error, and the application is still returned.
    if (const auto* identifier = value("CFBundleIdentifier"); identifier && isBundleIdentifier(*identifier))
        app.bundleIdentifier = *identifier;
    if (const auto* version = value("CFBundleShortVersionString")) app.version = *version;
    // The name is kept unchecked; the app-group reader tests that it is a single path component
    // before building a path from it.
    if (const auto* name = value("CFBundleExecutable")) bundle.executable = *name;
    app.stamp = *stamp;
    return bundle;
}

}  // namespace skarbo

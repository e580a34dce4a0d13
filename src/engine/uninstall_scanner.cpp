#include "engine/uninstall_scanner.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/code_signature.h"
#include "engine/size_reader.h"
#include "host/system/environment.h"
#include "host/fs/file_status.h"
#include "host/fs/listing.h"
#include "host/fs/paths.h"
#include "host/bundle/property_list.h"
#include "host/fs/random_file.h"
#include "host/text/text.h"

namespace skarbo {

namespace {

// Case-insensitive path tests lowercase both sides with the locale-independent
// mapping, then compare canonically composed text byte for byte.
std::string folded(std::string_view path) { return host::composed(host::lowercase(path)); }

// True when `path` is `root` or lies inside it; both already folded.
bool isSameOrInside(std::string_view path, std::string_view root) {
    if (path == root) return true;
    return path.size() > root.size() && path.starts_with(root) && path[root.size()] == '/';
}

bool hasAppExtension(std::string_view path) { return host::lowercase(host::pathExtension(path)) == "app"; }

// A trash folder by its name alone: a volume's ".Trashes", and on this host the
// freedesktop.org per-mount trash folders ".Trash" (with per-user folders
// inside) and ".Trash-<uid>".
bool isTrashComponent(std::string_view component) {
    const std::string lower = host::lowercase(component);
    if (lower == ".trashes" || lower == ".trash") return true;
    constexpr std::string_view perUser = ".trash-";
    if (lower.size() > perUser.size() && lower.starts_with(perUser))
        return std::all_of(lower.begin() + static_cast<std::ptrdiff_t>(perUser.size()), lower.end(),
                           [](char c) { return c >= '0' && c <= '9'; });
    return false;
}

// A name that holds nothing but white space (spaces, tabs and the other
// space separators; line breaks are not white space here).
bool isBlank(std::string_view s) {
    static constexpr std::string_view kWideSpaces[] = {
        "\u00a0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006",
        "\u2007", "\u2008", "\u2009", "\u200a", "\u202f", "\u205f", "\u3000"};
    while (!s.empty()) {
        if (s.front() == ' ' || s.front() == '\t') {
            s.remove_prefix(1);
            continue;
        }
        bool matched = false;
        for (auto space : kWideSpaces) {
            if (s.starts_with(space)) {
                s.remove_prefix(space.size());
                matched = true;
                break;
            }
        }
        if (!matched) return false;
    }
    return true;
}

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The standard textual UUID: 8-4-4-4-12 hexadecimal digits, either letter case.
bool isUuidText(std::string_view s) {
    if (s.size() != 36) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? s[i] != '-' : !isHexDigit(s[i])) return false;
    }
    return true;
}

using Kind = ReviewItem::Kind;
using Match = ReviewItem::Match;

// One location the search looks at: an entry of a Library folder.
struct Probe {
    std::string_view folder;
    std::string name;
    Kind kind;
    Match match;
    std::string source;  // the identifier, name or group the entry was built from
};

// The identifier rows, then the host-specific preferences among
// `byHostNames` (sorted), in the order they are probed.
std::vector<Probe> identifierProbes(const std::string& id, const std::vector<std::string>& byHostNames) {
    std::vector<Probe> probes = {
        {"Application Support", id, Kind::support, Match::bundle, id},
        {"Preferences", id + ".plist", Kind::preferences, Match::bundle, id},
        {"Preferences", id + ".plist.lockfile", Kind::preferences, Match::bundle, id},
        {"Caches", id, Kind::caches, Match::bundle, id},
        {"Saved Application State", id + ".savedState", Kind::savedState, Match::bundle, id},
        {"Containers", id, Kind::container, Match::bundle, id},
        {"Application Scripts", id, Kind::scripts, Match::bundle, id},
        {"Logs", id, Kind::logs, Match::bundle, id},
        {"WebKit", id, Kind::webData, Match::bundle, id},
        {"HTTPStorages", id, Kind::webData, Match::bundle, id},
        {"HTTPStorages", id + ".binarycookies", Kind::webData, Match::bundle, id},
        {"Cookies", id + ".binarycookies", Kind::webData, Match::bundle, id},
    };
    // Host-specific preferences carry the machine's hardware UUID in their names.
    const std::string prefix = id + ".";
    constexpr std::string_view suffix = ".plist";
    for (const auto& name : byHostNames) {
        if (name.size() != prefix.size() + 36 + suffix.size()) continue;
        if (!name.starts_with(prefix) || !name.ends_with(suffix)) continue;
        if (!isUuidText(std::string_view(name).substr(prefix.size(), 36))) continue;
        probes.push_back({"Preferences/ByHost", name, Kind::preferences, Match::bundle, id});
    }
    return probes;
}

// The rows of the application's name and of its bundle's file name. Both
// are always given, even when equal; the search drops repeated paths.
std::vector<Probe> nameProbes(const InstalledApp& app) {
    std::vector<Probe> probes;
    for (const auto& name : {app.name, host::deletingPathExtension(host::lastComponent(app.url))}) {
        probes.push_back({"Application Support", name, Kind::support, Match::name, name});
        probes.push_back({"Caches", name, Kind::caches, Match::name, name});
        probes.push_back({"Logs", name, Kind::logs, Match::name, name});
    }
    return probes;
}

std::vector<Probe> groupProbes(const std::vector<std::string>& groups) {
    std::vector<Probe> probes;
    for (const auto& group : groups) {
        probes.push_back({"Group Containers", group, Kind::sharedContainer, Match::sharedGroup, group});
        probes.push_back({"Application Scripts", group, Kind::scripts, Match::sharedGroup, group});
    }
    return probes;
}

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
        if (UninstallScanner::isBundleIdentifier(group)) result.push_back(group);
    std::sort(result.begin(), result.end());
    return result;
}

std::string absoluteHome(const std::string& home) {
    if (home.empty() || home.front() != '/') return {};
    return host::resolveSymlinks(host::standardize(home));
}

}  // namespace

UninstallScanner::UninstallScanner(const std::string& home, const std::string& ownBundle,
                                   const std::string& hostTrash)
    : home_(absoluteHome(home)),
      missingHome_(home.empty() ? host::missingHomeFolderMessage()
                                : "Cannot find the home folder: \u201c" + home + "\u201d is not an absolute path"),
      ownBundle_(host::resolveSymlinks(host::standardize(ownBundle))),
      library_(home_.empty() ? std::string() : host::appending(home_, "Library")),
      trash_(home_.empty() ? std::string() : host::appending(home_, ".Trash")) {
    const std::string trashFolder = !hostTrash.empty() ? hostTrash
                                    : home_.empty()    ? std::string()
                                                       : host::homeTrashFolder(home_);
    if (!trashFolder.empty() && trashFolder.front() == '/')
        hostTrash_ = host::resolveSymlinks(host::standardize(trashFolder));
    // Without a home only the system's application folder is listed: nothing
    // relative to the working folder.
    applicationRoots_ = {"/Applications"};
    if (!home_.empty()) applicationRoots_.push_back(host::appending(home_, "Applications"));

    for (auto root : protectedRoots) foldedRefusedRoots_.push_back(folded(root));
    for (const std::string* trash : {&trash_, &hostTrash_})
        if (!trash->empty()) foldedRefusedRoots_.push_back(folded(*trash));
}

UninstallScanner UninstallScanner::withApplicationRoots(std::vector<std::string> roots) const {
    UninstallScanner copy = *this;
    copy.applicationRoots_ = std::move(roots);
    return copy;
}

bool UninstallScanner::isSingleComponent(std::string_view s) {
    return !s.empty() && s != "." && s != ".." && s.find('/') == std::string_view::npos &&
           s.find('\0') == std::string_view::npos;
}

bool UninstallScanner::isBundleIdentifier(std::string_view s) {
    if (!isSingleComponent(s)) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
    });
}

InstalledApp UninstallScanner::application(const std::string& url) const {
    return application(url, nullptr, FileStamp::capture(ownBundle_));
}

InstalledApp UninstallScanner::application(const std::string& url, CatalogueCache* cache,
                                           const std::optional<FileStamp>& ownStamp,
                                           std::optional<std::string>* executable,
                                           std::map<std::string, bool>* linkFreeFolders) const {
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
        const auto [known, added] = linkFreeFolders->try_emplace(host::deletingLastComponent(path), false);
        if (added) known->second = host::resolveSymlinks(known->first) == known->first;
        if (!known->second || (stamp && stamp->kind == host::kKindSymlink))
            throw UninstallError(Error::protectedApplication);
    } else if (host::resolveSymlinks(path) != path) {
        throw UninstallError(Error::protectedApplication);
    }

    // The protected roots, the user's Trash and the host's home trash.
    const std::string lowered = folded(path);
    for (const auto& root : foldedRefusedRoots_)
        if (isSameOrInside(lowered, root)) throw UninstallError(Error::protectedApplication);

    const auto components = host::pathComponents(path);
    for (const auto& component : components)
        if (isTrashComponent(component)) throw UninstallError(Error::protectedApplication);
    for (std::size_t i = 0; i + 1 < components.size(); ++i)
        if (host::lowercase(components[i]).ends_with(".app"))
            throw UninstallError(Error::protectedApplication);

    if (!stamp || stamp->kind != host::kKindFolder) throw UninstallError(Error::invalidApplication);
    if (stamp->flags & host::kFlagRestricted) throw UninstallError(Error::protectedApplication);

    if (path == ownBundle_) throw UninstallError(Error::protectedApplication);
    if (ownStamp && *ownStamp == *stamp)
        throw UninstallError(Error::protectedApplication);

    const auto info = cache ? cache->info(path, [&path] { return host::readBundleInfo(path); })
                            : host::readBundleInfo(path);
    if (!info) throw UninstallError(Error::invalidApplication);
    const auto value = [&info](const char* key) -> const std::string* {
        const auto it = info->find(key);
        return it == info->end() ? nullptr : &it->second;
    };
    if (const auto* type = value("CFBundlePackageType"); !type || *type != "APPL")
        throw UninstallError(Error::invalidApplication);

    InstalledApp app;
    app.url = path;
    for (const char* key : {"CFBundleDisplayName", "CFBundleName"}) {
        if (const auto* name = value(key); name && !isBlank(*name)) {
            app.name = *name;
            break;
        }
    }
    if (app.name.empty()) app.name = host::deletingPathExtension(host::lastComponent(path));
    if (const auto* identifier = value("CFBundleIdentifier"); identifier && isBundleIdentifier(*identifier))
        app.bundleIdentifier = *identifier;
    if (const auto* version = value("CFBundleShortVersionString")) app.version = *version;
    if (executable)
        if (const auto* name = value("CFBundleExecutable")) *executable = *name;
    app.stamp = *stamp;
    return app;
}

std::vector<std::string> UninstallScanner::childApplications(const std::string& folder, int remainingDepth) const {
    std::vector<std::string> result;
    const auto listing = host::listFolder(folder);
    if (!listing.ok()) return result;
    for (const auto& entry : listing.entries) {
        if (!entry.propertiesRead || !entry.isFolder || entry.isSymlink) continue;
        if (hasAppExtension(entry.name)) {
            result.push_back(entry.path);
            continue;
        }
        if (remainingDepth < 1 || entry.isPackage) continue;
        auto inner = childApplications(entry.path, remainingDepth - 1);
        result.insert(result.end(), std::make_move_iterator(inner.begin()), std::make_move_iterator(inner.end()));
    }
    return result;
}

std::vector<InstalledApp> UninstallScanner::installedApps(CatalogueCache* cache) const {
    return installedApps(applicationRoots_, cache);
}

std::vector<InstalledApp> UninstallScanner::installedApps(const std::vector<std::string>& roots,
                                                          CatalogueCache* cache) const {
    std::vector<InstalledApp> apps;
    for (auto& listed : catalogue(roots, cache, {})) apps.push_back(std::move(listed.app));
    return apps;
}

std::vector<UninstallScanner::Listed> UninstallScanner::catalogue(const std::vector<std::string>& roots,
                                                                  CatalogueCache* cache,
                                                                  const std::stop_token& stop) const {
    std::map<std::string, Listed> byUrl;
    std::set<std::string> candidates;
    const auto ownStamp = FileStamp::capture(ownBundle_);
    std::map<std::string, bool> linkFreeFolders;
    for (const auto& root : roots) {
        for (const auto& candidate : childApplications(root, 2)) {
            if (stop.stop_requested()) return {};
            candidates.insert(host::standardize(candidate));
            try {
                Listed listed;
                listed.app = application(candidate, cache, ownStamp, &listed.executable, &linkFreeFolders);
                byUrl.insert_or_assign(listed.app.url, std::move(listed));
            } catch (const UninstallError&) {
                // Refused bundles are simply not listed.
            }
        }
    }
    // Whatever is no longer installed need not be remembered; refused
    // bundles still are, so they are not read again either.
    if (cache) cache->keepOnly(candidates);
    struct Keyed {
        Listed listed;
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
    std::vector<Listed> result;
    result.reserve(keyed.size());
    for (auto& k : keyed) result.push_back(std::move(k.listed));
    return result;
}

std::vector<std::string> UninstallScanner::appGroups(const std::string& bundleUrl, CatalogueCache* cache) const {
    const std::string bundle = host::standardize(bundleUrl);
    const auto info = cache ? cache->info(bundle, [&bundle] { return host::readBundleInfo(bundle); })
                            : host::readBundleInfo(bundle);
    if (!info) return {};
    const auto executable = info->find("CFBundleExecutable");
    if (executable == info->end()) return {};
    return executableGroups(bundle, executable->second, cache);
}

std::vector<std::string> UninstallScanner::executableGroups(const std::string& bundle, const std::string& executable,
                                                            CatalogueCache* cache) const {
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

std::vector<std::string> UninstallScanner::listedGroups(const Listed& listed, CatalogueCache& cache) const {
    const auto& executable = listed.executable;
    if (!executable || !isSingleComponent(*executable)) return {};
    const std::string& bundle = listed.app.url;
    const std::string path = host::appending(bundle, "Contents/MacOS/" + *executable);
    const auto stamp = host::contentStamp(path);
    if (!stamp) return {};
    // A link's own stamp says nothing of its target: resolve it every time.
    if (stamp->kind != host::kKindRegular) return executableGroups(bundle, *executable, &cache);
    // The stamp is that of the file the path reaches. A file read before
    // under the same stamp was inside the bundle then and is the same file
    // now, so only a new stamp needs the path examined and the file read.
    return cache.groups(bundle, path, *stamp, [this, &bundle, &path, &executable] {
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
        return executableGroups(bundle, *executable, nullptr);
    });
}

UninstallReview UninstallScanner::scan(const std::string& url, std::stop_token stop, const host::OpenFault& fault,
                                       const ProbeObserver& observer) const {
    CatalogueCache cache;
    return scan(url, cache, std::move(stop), fault, observer);
}

UninstallReview UninstallScanner::scan(const std::string& url, CatalogueCache& cache, std::stop_token stop,
                                       const host::OpenFault& fault, const ProbeObserver& observer) const {
    // Without a home every Library location would be relative to the working
    // folder: refuse before anything is read.
    if (home_.empty()) throw MissingHomeFolder(missingHome_);
    // The information list is read once per scan: through the cache, which
    // the check against the catalogue below consults again, and with the
    // executable's name kept for the app groups.
    std::optional<std::string> executable;
    const InstalledApp app = application(url, &cache, FileStamp::capture(ownBundle_), &executable);

    SizeReader reader(SizeReader::kScanBudget, stop, fault);
    std::vector<ReviewItem> items;
    const auto bundleSize = reader.measure(app.url, app.stamp.kind == host::kKindFolder);
    items.push_back({app.url, Kind::application, app.stamp, Match::bundle, bundleSize.bytes, bundleSize.partial});
    if (stop.stop_requested()) throw ScanCancelled();

    std::set<std::string> seen{app.url};  // exact strings: the first probe of a path wins
    const std::string appFolded = folded(app.url);
    const std::string ownFolded =
        folded(host::appending(library_, "Application Support/" + std::string(kOwnIdentifier)));

    using Verdict = ProbeNote::Verdict;
    const auto add = [&](const Probe& probe) {
        if (stop.stop_requested()) return;
        const std::string parent = host::appending(library_, probe.folder);
        const auto note = [&](const std::string& path, Verdict verdict) {
            if (observer) observer({path, probe.source, probe.kind, probe.match, verdict});
        };
        if (!isSingleComponent(probe.name)) return note(parent, Verdict::unsafeName);
        const std::string candidate = host::appending(parent, probe.name);
        const auto stamp = FileStamp::capture(candidate);
        if (!stamp) return note(candidate, Verdict::notThere);
        if (stamp->kind != host::kKindFolder && stamp->kind != host::kKindRegular)
            return note(candidate, stamp->kind == host::kKindSymlink ? Verdict::link : Verdict::wrongKind);
        if (stamp->flags & host::kFlagRestricted) return note(candidate, Verdict::restricted);
        if (host::resolveSymlinks(candidate) != candidate) return note(candidate, Verdict::link);
        const std::string lowered = folded(candidate);
        if (isSameOrInside(appFolded, lowered)) return note(candidate, Verdict::holdsBundle);
        if (isSameOrInside(lowered, appFolded)) return note(candidate, Verdict::insideBundle);
        if (isSameOrInside(ownFolded, lowered)) return note(candidate, Verdict::ownData);
        if (!seen.insert(candidate).second) return note(candidate, Verdict::duplicate);
        const auto size = reader.measure(candidate, stamp->kind == host::kKindFolder);
        items.push_back({candidate, probe.kind, *stamp, probe.match, size.bytes, size.partial});
        note(candidate, Verdict::found);
    };

    std::vector<std::string> byHostNames;
    if (app.bundleIdentifier) {
        if (auto names = host::listNames(host::appending(library_, "Preferences/ByHost"))) {
            byHostNames = std::move(*names);
            std::sort(byHostNames.begin(), byHostNames.end());
        }
        for (const auto& probe : identifierProbes(*app.bundleIdentifier, byHostNames)) add(probe);
    }
    for (const auto& probe : nameProbes(app)) add(probe);
    if (stop.stop_requested()) throw ScanCancelled();

    const auto groups = executable ? executableGroups(app.url, *executable, &cache) : std::vector<std::string>{};
    for (const auto& probe : groupProbes(groups)) add(probe);
    if (stop.stop_requested()) throw ScanCancelled();

    markSharedItems(app, items, byHostNames, cache, stop);
    if (stop.stop_requested()) throw ScanCancelled();

    return {app, std::move(items)};
}

void UninstallScanner::markSharedItems(const InstalledApp& app, std::vector<ReviewItem>& items,
                                       const std::vector<std::string>& byHostNames, CatalogueCache& cache,
                                       const std::stop_token& stop) const {
    // Every item but the bundle itself, by its exact path: the search builds
    // another application's candidates the same way, so equal text is the
    // same probe.
    std::map<std::string, std::size_t> indexByPath;
    bool hasGroupRows = false;
    for (std::size_t i = 1; i < items.size(); ++i) {
        indexByPath.emplace(items[i].url, i);
        for (std::string_view folder : {"Group Containers", "Application Scripts"})
            hasGroupRows = hasGroupRows || isSameOrInside(items[i].url, host::appending(library_, folder));
    }
    if (indexByPath.empty()) return;

    const std::string appFolded = folded(app.url);
    for (const auto& listed : catalogue(applicationRoots_, &cache, stop)) {
        if (stop.stop_requested()) return;
        const InstalledApp& other = listed.app;
        // The application itself, under whatever path, and what it holds.
        if (other.url == app.url || other.stamp == app.stamp) continue;
        if (isSameOrInside(folded(other.url), appFolded)) continue;

        std::vector<Probe> probes;
        if (other.bundleIdentifier) probes = identifierProbes(*other.bundleIdentifier, byHostNames);
        for (auto& probe : nameProbes(other)) probes.push_back(std::move(probe));
        // Signatures are read only when they could claim something.
        if (hasGroupRows)
            for (auto& probe : groupProbes(listedGroups(listed, cache))) probes.push_back(std::move(probe));

        std::set<std::size_t> claimed;
        for (const auto& probe : probes) {
            if (!isSingleComponent(probe.name)) continue;
            const auto it = indexByPath.find(host::appending(host::appending(library_, probe.folder), probe.name));
            if (it != indexByPath.end()) claimed.insert(it->second);
        }
        // The catalogue's order is kept: each application is added once, in turn.
        for (const auto index : claimed) items[index].sharedWith.push_back({other.name, other.url});
    }
}

}  // namespace skarbo

#include "engine/uninstall_scanner.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/code_signature.h"
#include "engine/size_reader.h"
#include "host/environment.h"
#include "host/file_status.h"
#include "host/listing.h"
#include "host/paths.h"
#include "host/property_list.h"
#include "host/random_file.h"
#include "host/text.h"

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

}  // namespace

namespace {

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
    using Error = UninstallError::Case;
    // Only absolute paths stand for file locations here.
    if (url.empty() || url.front() != '/' || url.find('\0') != std::string::npos)
        throw UninstallError(Error::invalidApplication);
    const std::string path = host::standardize(url);
    if (!hasAppExtension(path)) throw UninstallError(Error::invalidApplication);

    // Reached through a symbolic link: the bundle, or a folder above it, may
    // really live somewhere protected.
    if (host::resolveSymlinks(path) != path) throw UninstallError(Error::protectedApplication);

    const std::string lowered = folded(path);
    for (auto root : protectedRoots)
        if (isSameOrInside(lowered, folded(root))) throw UninstallError(Error::protectedApplication);
    for (const std::string* trash : {&trash_, &hostTrash_})
        if (!trash->empty() && isSameOrInside(lowered, folded(*trash)))
            throw UninstallError(Error::protectedApplication);

    const auto components = host::pathComponents(path);
    for (const auto& component : components)
        if (isTrashComponent(component)) throw UninstallError(Error::protectedApplication);
    for (std::size_t i = 0; i + 1 < components.size(); ++i)
        if (host::lowercase(components[i]).ends_with(".app"))
            throw UninstallError(Error::protectedApplication);

    const auto stamp = FileStamp::capture(path);
    if (!stamp || stamp->kind != host::kKindFolder) throw UninstallError(Error::invalidApplication);
    if (stamp->flags & host::kFlagRestricted) throw UninstallError(Error::protectedApplication);

    if (path == ownBundle_) throw UninstallError(Error::protectedApplication);
    if (const auto own = FileStamp::capture(ownBundle_); own && *own == *stamp)
        throw UninstallError(Error::protectedApplication);

    const auto info = host::readBundleInfo(path);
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

std::vector<InstalledApp> UninstallScanner::installedApps() const {
    if (home_.empty()) return installedApps({"/Applications"});
    return installedApps({"/Applications", host::appending(home_, "Applications")});
}

std::vector<InstalledApp> UninstallScanner::installedApps(const std::vector<std::string>& roots) const {
    std::map<std::string, InstalledApp> byUrl;
    for (const auto& root : roots) {
        for (const auto& candidate : childApplications(root, 2)) {
            try {
                auto app = application(candidate);
                byUrl.insert_or_assign(app.url, std::move(app));
            } catch (const UninstallError&) {
                // Refused bundles are simply not listed.
            }
        }
    }
    struct Keyed {
        InstalledApp app;
        std::string composedPath;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(byUrl.size());
    for (auto& [url, app] : byUrl) keyed.push_back({std::move(app), host::composed(url)});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        const int order = host::localizedStandardCompare(a.app.name, b.app.name);
        if (order != 0) return order < 0;
        return a.composedPath < b.composedPath;
    });
    std::vector<InstalledApp> apps;
    apps.reserve(keyed.size());
    for (auto& k : keyed) apps.push_back(std::move(k.app));
    return apps;
}

std::vector<std::string> UninstallScanner::appGroups(const std::string& bundleUrl) const {
    const auto info = host::readBundleInfo(bundleUrl);
    if (!info) return {};
    const auto executable = info->find("CFBundleExecutable");
    if (executable == info->end() || !isSingleComponent(executable->second)) return {};

    const std::string bundle = host::standardize(bundleUrl);
    const std::string path = host::appending(bundle, "Contents/MacOS/" + executable->second);
    // The executable must lie inside the bundle; a link that leads out of it
    // would make us read (and attribute groups from) someone else's file.
    const std::string resolved = host::resolveSymlinks(path);
    const std::string resolvedBundle = host::resolveSymlinks(bundle);
    if (!resolved.starts_with(resolvedBundle + "/")) return {};

    auto file = host::RandomFile::open(resolved);
    if (!file) return {};
    const auto xml = embeddedEntitlements(
        file->size(), [&file](std::uint64_t offset, void* out, std::size_t length) {
            return file->readAt(offset, out, length);
        });
    if (!xml) return {};
    const auto groups = host::parseStringArray(
        {reinterpret_cast<const std::uint8_t*>(xml->data()), xml->size()}, "com.apple.security.application-groups");
    if (!groups) return {};

    std::vector<std::string> result;
    for (const auto& group : *groups)
        if (isBundleIdentifier(group)) result.push_back(group);
    std::sort(result.begin(), result.end());
    return result;
}

UninstallReview UninstallScanner::scan(const std::string& url, std::stop_token stop, const host::OpenFault& fault,
                                       const ProbeObserver& observer) const {
    // Without a home every Library location would be relative to the working
    // folder: refuse before anything is read.
    if (home_.empty()) throw MissingHomeFolder(missingHome_);
    const InstalledApp app = application(url);

    SizeReader reader(SizeReader::kScanBudget, stop, fault);
    std::vector<ReviewItem> items;
    const auto bundleSize = reader.measure(app.url, app.stamp.kind == host::kKindFolder);
    items.push_back({app.url, ReviewItem::Kind::application, app.stamp, ReviewItem::Match::bundle,
                     bundleSize.bytes, bundleSize.partial});
    if (stop.stop_requested()) throw ScanCancelled();

    std::set<std::string> seen{app.url};  // exact strings: the first probe of a path wins
    const std::string appFolded = folded(app.url);
    const std::string ownFolded =
        folded(host::appending(library_, "Application Support/" + std::string(kOwnIdentifier)));

    using Kind = ReviewItem::Kind;
    using Match = ReviewItem::Match;
    using Verdict = ProbeNote::Verdict;
    // `name` is the entry probed in `folder`; `source` the identifier, name
    // or group it was built from.
    const auto add = [&](std::string_view folder, const std::string& name, Kind kind, Match match,
                         const std::string& source) {
        if (stop.stop_requested()) return;
        const std::string parent = host::appending(library_, folder);
        const auto note = [&](const std::string& path, Verdict verdict) {
            if (observer) observer({path, source, kind, match, verdict});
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
        if (isSameOrInside(appFolded, lowered)) return note(candidate, Verdict::holdsBundle);
        if (isSameOrInside(lowered, appFolded)) return note(candidate, Verdict::insideBundle);
        if (isSameOrInside(ownFolded, lowered)) return note(candidate, Verdict::ownData);
        if (!seen.insert(candidate).second) return note(candidate, Verdict::duplicate);
        const auto size = reader.measure(candidate, stamp->kind == host::kKindFolder);
        items.push_back({candidate, kind, *stamp, match, size.bytes, size.partial});
        note(candidate, Verdict::found);
    };

    if (app.bundleIdentifier) {
        const std::string& id = *app.bundleIdentifier;
        add("Application Support", id, Kind::support, Match::bundle, id);
        add("Preferences", id + ".plist", Kind::preferences, Match::bundle, id);
        add("Preferences", id + ".plist.lockfile", Kind::preferences, Match::bundle, id);
        add("Caches", id, Kind::caches, Match::bundle, id);
        add("Saved Application State", id + ".savedState", Kind::savedState, Match::bundle, id);
        add("Containers", id, Kind::container, Match::bundle, id);
        add("Application Scripts", id, Kind::scripts, Match::bundle, id);
        add("Logs", id, Kind::logs, Match::bundle, id);
        add("WebKit", id, Kind::webData, Match::bundle, id);
        add("HTTPStorages", id, Kind::webData, Match::bundle, id);
        add("HTTPStorages", id + ".binarycookies", Kind::webData, Match::bundle, id);
        add("Cookies", id + ".binarycookies", Kind::webData, Match::bundle, id);

        // Host-specific preferences carry the machine's hardware UUID in their names.
        if (auto names = host::listNames(host::appending(library_, "Preferences/ByHost"))) {
            std::sort(names->begin(), names->end());
            const std::string prefix = id + ".";
            constexpr std::string_view suffix = ".plist";
            for (const auto& name : *names) {
                if (name.size() != prefix.size() + 36 + suffix.size()) continue;
                if (!name.starts_with(prefix) || !name.ends_with(suffix)) continue;
                if (!isUuidText(std::string_view(name).substr(prefix.size(), 36))) continue;
                add("Preferences/ByHost", name, Kind::preferences, Match::bundle, id);
            }
        }
    }

    for (const auto& name : {app.name, host::deletingPathExtension(host::lastComponent(app.url))}) {
        add("Application Support", name, Kind::support, Match::name, name);
        add("Caches", name, Kind::caches, Match::name, name);
        add("Logs", name, Kind::logs, Match::name, name);
    }
    if (stop.stop_requested()) throw ScanCancelled();

    for (const auto& group : appGroups(app.url)) {
        add("Group Containers", group, Kind::sharedContainer, Match::sharedGroup, group);
        add("Application Scripts", group, Kind::scripts, Match::sharedGroup, group);
    }
    if (stop.stop_requested()) throw ScanCancelled();

    return {app, std::move(items)};
}

}  // namespace skarbo

#include "engine/appimage/appimage_leftovers.h"

#include <algorithm>
#include <optional>
#include <set>

#include "engine/appimage/appimage_locations.h"
#include "engine/name_checks.h"
#include "engine/search/shared_item_check.h"
#include "host/fs/listing.h"
#include "host/fs/paths.h"
#include "host/text/text.h"
#include "host/xdg/desktop_entry.h"
#include "host/xdg/file_uri_hash.h"

namespace skarbo {

namespace {

// The names this program files its own settings and caches under in the
// base folders: the window's settings and Qt's caches go under the
// organization and application name, anything else under the identifier.
constexpr std::string_view kOwnFolderNames[] = {"Skarbo", kOwnIdentifier};

std::vector<std::string> sortedNames(const std::string& folder) {
    auto names = host::listNames(folder);
    if (!names) return {};
    std::sort(names->begin(), names->end());
    return std::move(*names);
}

// Whether the desktop entry `path` starts the file `file`: the program its
// Exec= starts is that path, or its TryExec= is. A path that only begins
// with the file's path names another file.
bool startsFile(const std::string& path, const std::string& file) {
    const auto entry = host::readDesktopEntry(path);
    if (!entry) return false;
    return entry->tryExec == file || execProgramPath(entry->exec) == file;
}

void probeEntriesStarting(const std::string& folder, ReviewItem::Kind kind, const InstalledApp& app,
                          RelatedFileSearch& search) {
    std::size_t read = 0;
    for (const auto& name : sortedNames(folder)) {
        if (!name.ends_with(".desktop") || !isSingleComponent(name)) continue;
        if (++read > kMaxEntriesPerFolder) break;
        if (startsFile(host::appending(folder, name), app.url))
            search.probeEntry(folder, name, kind, ReviewItem::Match::bundle, app.url);
    }
}

// The entries of `folder` named `prefix` followed by at least one more character.
void probeEntriesNamed(const std::string& folder, const std::string& prefix, ReviewItem::Kind kind,
                       const std::string& hash, RelatedFileSearch& search) {
    for (const auto& name : sortedNames(folder))
        if (name.size() > prefix.size() && name.starts_with(prefix))
            search.probeEntry(folder, name, kind, ReviewItem::Match::bundle, hash);
}

// The icons named `prefix`… anywhere in the icon themes' folders, which are
// walked without following a link and no deeper than their layout goes.
void probeIcons(const std::string& icons, const std::string& prefix, const std::string& hash,
                RelatedFileSearch& search) {
    std::vector<std::pair<std::string, int>> pending = {{icons, 0}};
    std::size_t listed = 0;
    while (!pending.empty() && listed < kMaxIconFolders) {
        const auto [folder, depth] = pending.back();
        pending.pop_back();
        ++listed;
        auto entries = host::listFolder(folder);
        if (!entries) continue;
        std::sort(entries->begin(), entries->end(),
                  [](const host::FolderEntry& a, const host::FolderEntry& b) { return a.name < b.name; });
        // Later folders are pushed first, so they are listed in name order.
        for (auto it = entries->rbegin(); it != entries->rend(); ++it)
            if (it->isFolder && !it->isSymlink && depth + 1 < kIconFolderDepth)
                pending.emplace_back(it->path, depth + 1);
        for (const auto& entry : *entries)
            if (entry.name.size() > prefix.size() && entry.name.starts_with(prefix))
                search.probeEntry(folder, entry.name, ReviewItem::Kind::icon, ReviewItem::Match::bundle, hash);
    }
}

void probeThumbnails(const std::string& thumbnails, const std::string& hash, RelatedFileSearch& search) {
    auto sizes = host::listFolder(thumbnails);
    if (!sizes) return;
    std::sort(sizes->begin(), sizes->end(),
              [](const host::FolderEntry& a, const host::FolderEntry& b) { return a.name < b.name; });
    for (const auto& size : *sizes)
        if (size.isFolder && !size.isSymlink)
            search.probeEntry(size.path, hash + ".png", ReviewItem::Kind::thumbnail, ReviewItem::Match::bundle,
                              hash);
}

// Every path the id and name rows give for `identity` below the base folders.
std::vector<std::string> rowPaths(const host::XdgBaseFolders& folders, const AppIdentity& identity) {
    const FolderEntries none;
    std::vector<std::string> paths;
    for (const auto& [folder, rules] : appImageBaseFolderRules(folders))
        for (const auto part : {IdentityPart::identifier, IdentityPart::name, IdentityPart::program})
            for (const auto& location : expand(rules, part, identity, none))
                if (isSingleComponent(location.name))
                    paths.push_back(host::appending(host::appending(folder, location.folder), location.name));
    return paths;
}

// A system application's id, names, program and StartupWMClass, each as
// written and lowercased, through the rows of both the id and the names.
AppIdentity systemIdentity(const SystemApplication& app) {
    AppIdentity identity;
    const auto add = [](std::vector<std::string>& values, const std::string& value) {
        if (value.empty()) return;
        values.push_back(value);
        values.push_back(host::lowercase(value));
    };
    add(identity.names, app.id);
    for (const auto& name : app.names) add(identity.names, name);
    if (app.programName) {
        add(identity.names, *app.programName);
        add(identity.programs, *app.programName);
    }
    return identity;
}

}  // namespace

void searchAppImageLeftovers(const InstalledApp& app, const host::XdgBaseFolders& folders,
                             RelatedFileSearch& search) {
    const DesktopFolders desktop = desktopFolders(folders);
    for (const auto& base : {folders.config, folders.data, folders.cache, folders.state}) {
        search.keepOut(base);
        for (const auto own : kOwnFolderNames) search.addOwnData(host::appending(base, own));
    }
    for (const auto* shared : {&desktop.menu, &desktop.autostart, &desktop.icons, &desktop.mime,
                               &desktop.thumbnails, &desktop.trash, &desktop.flatpak})
        search.keepOut(*shared);

    const AppIdentity identity = appImageIdentity(app);
    const FolderEntries none;
    const auto tables = appImageBaseFolderRules(folders);
    for (const auto& [folder, rules] : tables) search.probe(folder, rules, IdentityPart::identifier, identity, none);

    probeEntriesStarting(desktop.menu, ReviewItem::Kind::menuEntry, app, search);
    probeEntriesStarting(desktop.autostart, ReviewItem::Kind::autostartEntry, app, search);

    if (const auto hash = host::fileUriHash(app.url)) {
        probeEntriesNamed(desktop.menu, "appimagekit_" + *hash + "-", ReviewItem::Kind::menuEntry, *hash,
                          search);
        probeIcons(desktop.icons, "appimagekit_" + *hash + "_", *hash, search);
        probeEntriesNamed(host::appending(desktop.mime, "packages"), "appimagekit_" + *hash + "-",
                          ReviewItem::Kind::mimeType, *hash, search);
        probeThumbnails(desktop.thumbnails, *hash, search);
    }

    const std::string beside = host::deletingLastComponent(app.url);
    const std::string file = host::lastComponent(app.url);
    for (const char* suffix : {".home", ".config"})
        search.probeEntry(beside, file + suffix, ReviewItem::Kind::portableData, ReviewItem::Match::bundle, app.url);

    for (const auto& [folder, rules] : tables) search.probe(folder, rules, IdentityPart::name, identity, none);
    for (const auto& [folder, rules] : tables) search.probe(folder, rules, IdentityPart::program, identity, none);
}

void checkAppImageSharing(const InstalledApp& app, std::vector<ReviewItem>& items,
                          const host::XdgBaseFolders& folders, std::span<const InstalledApp> listed,
                          std::span<const SystemApplication> system) {
    SharedItemCheck check(app, items);
    for (const auto& item : items)
        if (isIntegrationKind(item.kind)) check.keepOwn(item.url);
    if (!check.hasItems()) return;
    for (const auto& other : listed) {
        if (check.isItself(other)) continue;
        check.claimPaths({other.name, other.url}, rowPaths(folders, appImageIdentity(other)));
    }
    for (const auto& other : system) check.claimPaths(other.reference, rowPaths(folders, systemIdentity(other)));
}

}  // namespace skarbo

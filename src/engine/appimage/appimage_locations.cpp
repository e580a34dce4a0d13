/*
 * Supplies what the search for an AppImage's leftovers works from: the rules for each base folder,
 * the names to put into them and the folders the desktop shares. The rules say where to look and
 * the identity says for which names, and the caller expands one with the other. The same pair
 * serves the scanned application and the others that may share its items.
 */
#include "engine/appimage/appimage_locations.h"

#include "engine/name_checks.h"
#include "host/fs/paths.h"
#include "host/text/text.h"

namespace skarbo {

namespace {

// `value` as written, then lowercased when that differs; nothing for an
// empty value. Repeats across values are left to the search's duplicate rule.
void addWithLowercase(std::vector<std::string>& names, const std::optional<std::string>& value) {
    if (!value || value->empty()) return;
    names.push_back(*value);
    std::string lower = host::lowercase(*value);
    if (lower != *value) names.push_back(std::move(lower));
}

}  // namespace

// Callers walk the array in this order, so it is also the order in which the base folders are
// probed.
std::array<BaseFolderRules, 4> appImageBaseFolderRules(const host::XdgBaseFolders& folders) {
    return {{{folders.config, kAppImageConfigLocations},
             {folders.data, kAppImageDataLocations},
             {folders.cache, kAppImageCacheLocations},
             {folders.state, kAppImageStateLocations}}};
}

AppIdentity appImageIdentity(const InstalledApp& app) {
    AppIdentity identity;
    // An identifier that fails the check is left unset, so the rows for identifiers have no value
    // to work with.
    if (app.bundleIdentifier && isBundleIdentifier(*app.bundleIdentifier)) identity.identifier = app.bundleIdentifier;
    addWithLowercase(identity.names, app.name);
    if (app.format == AppFormat::appImage) {
        // An AppImage without recorded identifiers gets an empty record, which adds nothing below.
        // The program name goes into both lists: name "Foo" with program "foo" gives the names
        // Foo, foo, foo and the program foo.
        const AppImageIdentifiers ids = app.appImage.value_or(AppImageIdentifiers{});
        addWithLowercase(identity.names, ids.programName);
        addWithLowercase(identity.names, ids.startupWMClass);
        addWithLowercase(identity.programs, ids.programName);
    } else {
        // Other formats are known by their file name as well: "Foo Bar.app" adds "Foo Bar" and
        // "foo bar". Their programs stay empty.
        addWithLowercase(identity.names, host::deletingPathExtension(host::lastComponent(app.url)));
    }
    return identity;
}

// The values are matched to the members of DesktopFolders by position, so both orders must change
// together.
DesktopFolders desktopFolders(const host::XdgBaseFolders& folders) {
    return {host::appending(folders.data, "applications"),  host::appending(folders.config, "autostart"),
            host::appending(folders.data, "icons"),         host::appending(folders.data, "mime"),
            host::appending(folders.cache, "thumbnails"),   host::appending(folders.data, "Trash"),
            host::appending(folders.data, "flatpak")};
}

// checkAppImageSharing keeps items of these kinds as the application's own. A new kind falls under
// the default and can be claimed by others until it is listed here.
bool isIntegrationKind(ReviewItem::Kind kind) {
    switch (kind) {
    case ReviewItem::Kind::menuEntry:
    case ReviewItem::Kind::autostartEntry:
    case ReviewItem::Kind::icon:
    case ReviewItem::Kind::mimeType:
    case ReviewItem::Kind::thumbnail:
    case ReviewItem::Kind::portableData: return true;
    default: return false;
    }
}

}  // namespace skarbo

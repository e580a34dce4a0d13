#pragma once
// The location rules of an AppImage: the entries of the four XDG base
// folders its settings, data, caches and state live in, built from its
// reverse-DNS id, its names and its program, and the folders the desktop's
// integration files for one file are kept in.
#include <array>
#include <span>
#include <string>

#include "engine/records.h"
#include "engine/search/app_identity.h"
#include "engine/search/location_rules.h"
#include "host/xdg/base_folders.h"

namespace skarbo {

// Relative to $XDG_CONFIG_HOME: the id, each name, and the "<program>rc"
// file that programs of the old Unix tradition keep their settings in.
inline constexpr LocationRule kAppImageConfigLocations[] = {
    {IdentityPart::identifier, "", "", ReviewItem::Kind::settings},
    {IdentityPart::name, "", "", ReviewItem::Kind::settings},
    {IdentityPart::program, "", "rc", ReviewItem::Kind::settings},
};
// Relative to $XDG_DATA_HOME, $XDG_CACHE_HOME and $XDG_STATE_HOME.
inline constexpr LocationRule kAppImageDataLocations[] = {
    {IdentityPart::identifier, "", "", ReviewItem::Kind::data},
    {IdentityPart::name, "", "", ReviewItem::Kind::data},
};
inline constexpr LocationRule kAppImageCacheLocations[] = {
    {IdentityPart::identifier, "", "", ReviewItem::Kind::cache},
    {IdentityPart::name, "", "", ReviewItem::Kind::cache},
};
inline constexpr LocationRule kAppImageStateLocations[] = {
    {IdentityPart::identifier, "", "", ReviewItem::Kind::state},
    {IdentityPart::name, "", "", ReviewItem::Kind::state},
};

// One base folder and the rows expanded in it.
struct BaseFolderRules {
    std::string folder;
    std::span<const LocationRule> rules;
};

// The four base folders with their rows, in the order they are probed.
std::array<BaseFolderRules, 4> appImageBaseFolderRules(const host::XdgBaseFolders& folders);

// What the rows are expanded from for `app`. An AppImage gives its
// reverse-DNS id, then its name, its program name and its StartupWMClass,
// each as written and lowercased, and its program name for the program
// rows; an application bundle, which the same rows are applied to when it
// claims an AppImage's items, its identifier and its two names.
AppIdentity appImageIdentity(const InstalledApp& app);

// The folders the desktop keeps for its menu, its autostart programs, its
// icons, MIME types, thumbnails and Trash, below the base folders.
struct DesktopFolders {
    std::string menu;        // $XDG_DATA_HOME/applications
    std::string autostart;   // $XDG_CONFIG_HOME/autostart
    std::string icons;       // $XDG_DATA_HOME/icons
    std::string mime;        // $XDG_DATA_HOME/mime, the packages in "packages"
    std::string thumbnails;  // $XDG_CACHE_HOME/thumbnails
    std::string trash;       // $XDG_DATA_HOME/Trash
    std::string flatpak;     // $XDG_DATA_HOME/flatpak, every Flatpak application of the user
};
DesktopFolders desktopFolders(const host::XdgBaseFolders& folders);

// The kinds of the files the desktop's integration makes for one file: they
// are found through that file's path and belong to it alone.
bool isIntegrationKind(ReviewItem::Kind kind);

}  // namespace skarbo

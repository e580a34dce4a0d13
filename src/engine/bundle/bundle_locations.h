#pragma once
// The location rules of an application bundle: the fixed table of entries
// of the user's Library folder that a bundle's data lives in, built from its
// bundle identifier, its names and its app groups.
#include <string>
#include <vector>

#include "engine/records.h"
#include "engine/search/app_identity.h"
#include "engine/search/location_rules.h"

namespace skarbo {

// Relative to ~/Library, in the order they are probed: the identifier's rows
// (its host-specific preferences last), then each name's, then each group's.
inline constexpr LocationRule kBundleLocations[] = {
    {IdentityPart::identifier, "Application Support", "", ReviewItem::Kind::support},
    {IdentityPart::identifier, "Preferences", ".plist", ReviewItem::Kind::preferences},
    {IdentityPart::identifier, "Preferences", ".plist.lockfile", ReviewItem::Kind::preferences},
    {IdentityPart::identifier, "Caches", "", ReviewItem::Kind::caches},
    {IdentityPart::identifier, "Saved Application State", ".savedState", ReviewItem::Kind::savedState},
    {IdentityPart::identifier, "Containers", "", ReviewItem::Kind::container},
    {IdentityPart::identifier, "Application Scripts", "", ReviewItem::Kind::scripts},
    {IdentityPart::identifier, "Logs", "", ReviewItem::Kind::logs},
    {IdentityPart::identifier, "WebKit", "", ReviewItem::Kind::webData},
    {IdentityPart::identifier, "HTTPStorages", "", ReviewItem::Kind::webData},
    {IdentityPart::identifier, "HTTPStorages", ".binarycookies", ReviewItem::Kind::webData},
    {IdentityPart::identifier, "Cookies", ".binarycookies", ReviewItem::Kind::webData},
    {IdentityPart::identifier, "Preferences/ByHost", ".plist", ReviewItem::Kind::preferences,
     EntryForm::hostSpecific},
    {IdentityPart::name, "Application Support", "", ReviewItem::Kind::support},
    {IdentityPart::name, "Caches", "", ReviewItem::Kind::caches},
    {IdentityPart::name, "Logs", "", ReviewItem::Kind::logs},
    {IdentityPart::group, "Group Containers", "", ReviewItem::Kind::sharedContainer},
    {IdentityPart::group, "Application Scripts", "", ReviewItem::Kind::scripts},
};

// What the table is expanded from for `app`: its bundle identifier, its
// name and its bundle's file name (both, even when equal), and `groups`.
AppIdentity bundleIdentity(const InstalledApp& app, std::vector<std::string> groups);

}  // namespace skarbo

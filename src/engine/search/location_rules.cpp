/*
 * Turns a format's table of rows and one application's identity into concrete folder and name
 * pairs. The work has two stages: listHostSpecificFolders reads the disk, then expand works from
 * those listings and the identity alone. The listings must therefore be made first, since a
 * host-specific row whose folder is missing from them yields nothing.
 */
#include "engine/search/location_rules.h"

#include <algorithm>

#include "host/fs/listing.h"
#include "host/fs/paths.h"

namespace skarbo {

namespace {

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The standard textual UUID: 8-4-4-4-12 hexadecimal digits, either letter case.
bool isUuidText(std::string_view s) {
    if (s.size() != 36) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // The four dash positions must hold a dash and the other 32 a hexadecimal digit.
        if (dash ? s[i] != '-' : !isHexDigit(s[i])) return false;
    }
    return true;
}

// Whether `name` is `value`, a dot, a UUID and `suffix`: host-specific data
// carries the machine's hardware UUID in its names.
bool isHostSpecificName(std::string_view name, const std::string& value, std::string_view suffix) {
    const std::string prefix = value + ".";
    // The exact length makes prefix, UUID and suffix fill the name without gap or overlap, and
    // keeps the substr below in range. For value "org.a.B" and suffix ".plist" that is 8 + 36 + 6
    // = 50 characters.
    if (name.size() != prefix.size() + 36 + suffix.size()) return false;
    if (!name.starts_with(prefix) || !name.ends_with(suffix)) return false;
    return isUuidText(name.substr(prefix.size(), 36));
}

std::vector<std::string> valuesOf(IdentityPart part, const AppIdentity& identity) {
    switch (part) {
    case IdentityPart::identifier:
        if (identity.identifier) return {*identity.identifier};
        return {};
    case IdentityPart::name: return identity.names;
    case IdentityPart::group: return identity.groups;
    case IdentityPart::program: return identity.programs;
    }
    return {};
}

}  // namespace

ReviewItem::Match matchOf(IdentityPart part) {
    switch (part) {
    case IdentityPart::identifier: return ReviewItem::Match::bundle;
    case IdentityPart::name: return ReviewItem::Match::name;
    case IdentityPart::group: return ReviewItem::Match::sharedGroup;
    case IdentityPart::program: return ReviewItem::Match::name;
    }
    return ReviewItem::Match::bundle;
}

FolderEntries listHostSpecificFolders(std::span<const LocationRule> rules, const std::string& root,
                                      const AppIdentity& identity) {
    FolderEntries entries;
    for (const auto& rule : rules) {
        if (rule.form != EntryForm::hostSpecific || valuesOf(rule.part, identity).empty()) continue;
        // The empty list goes in before the folder is read, so rows sharing a folder read it once
        // and an unreadable folder keeps an empty list. The key is a view of the row's text, which
        // must outlive the result.
        const auto [listed, added] = entries.try_emplace(rule.folder);
        if (!added) continue;
        if (auto names = host::listNames(host::appending(root, rule.folder))) {
            listed->second = std::move(*names);
            std::sort(listed->second.begin(), listed->second.end());
        }
    }
    return entries;
}

std::vector<Location> expand(std::span<const LocationRule> rules, IdentityPart part, const AppIdentity& identity,
                             const FolderEntries& entries) {
    std::vector<Location> locations;
    const ReviewItem::Match match = matchOf(part);
    // Values form the outer loop: names A and B with rows 1 and 2 give A1, A2, B1, B2. The search
    // keeps the first find of a path, so this order decides which value an item is credited to.
    for (const auto& value : valuesOf(part, identity)) {
        for (const auto& rule : rules) {
            if (rule.part != part) continue;
            if (rule.form == EntryForm::exact) {
                locations.push_back({rule.folder, value + std::string(rule.suffix), rule.kind, match, value});
                continue;
            }
            const auto listed = entries.find(rule.folder);
            if (listed == entries.end()) continue;
            for (const auto& name : listed->second)
                if (isHostSpecificName(name, value, rule.suffix))
                    locations.push_back({rule.folder, name, rule.kind, match, value});
        }
    }
    return locations;
}

}  // namespace skarbo

#pragma once
// Reading and vetting an application bundle: where it lies (never reached
// through a link, in a protected place, a Trash, or inside another bundle,
// and never this program itself), and what its information property list
// says (an application, with its name, identifier, version and executable).
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/catalogue_cache.h"
#include "engine/records.h"

namespace skarbo {

// An application read from its bundle, with its executable's name as its
// information list gave it.
struct BundleApp {
    InstalledApp app;
    std::optional<std::string> executable;
};

// For each folder a listing has examined, whether its path is free of links.
using LinkFreeFolders = std::map<std::string, bool>;

// Whether the path's extension is "app", in any letter case.
bool hasAppExtension(std::string_view path);

class BundleReader {
public:
    // `ownBundle` is this program's bundle, standardized and with every link
    // resolved; no application is taken from inside `refusedRoots`.
    BundleReader(std::string ownBundle, const std::vector<std::string>& refusedRoots);

    const std::string& ownBundle() const { return ownBundle_; }
    // The stamp of this program's bundle, taken by the caller once per
    // listing or scan rather than once per bundle.
    std::optional<FileStamp> ownStamp() const;

    // The application of the bundle at `url`, an absolute path. Throws
    // UninstallError (invalidApplication or protectedApplication). With a
    // cache, the information list is read only when it has changed.
    // `linkFreeFolders`, when given, holds what a listing already knows of
    // the folders above its bundles, which they share.
    BundleApp read(const std::string& url, CatalogueCache* cache, const std::optional<FileStamp>& ownStamp,
                   LinkFreeFolders* linkFreeFolders = nullptr) const;

private:
    std::string ownBundle_;
    // The places refused by path, folded once: every bundle of every listing
    // is tested against them.
    std::vector<std::string> foldedRefusedRoots_;
};

}  // namespace skarbo

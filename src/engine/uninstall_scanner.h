#pragma once
// The engine's entry point: reading and vetting bundles, the catalogue of
// installed applications and the search for an application's related files.
// Each of these lives in a file of its own; the scanner holds what they
// share (the home, this program's bundle, the application folders) and runs
// them in order for a scan.
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "engine/appimage/appimage_reader.h"
#include "engine/bundle/bundle_reader.h"
#include "engine/catalogue_cache.h"
#include "engine/records.h"
#include "engine/search/probe_note.h"
#include "host/fs/tree_walk.h"

namespace skarbo {

class UninstallScanner {
public:
    // Both paths are standardized and then have every symbolic link resolved.
    // `hostTrash` is the freedesktop home trash; empty means the default one
    // under `home`. A `home` that is not an absolute path (homeFolder() found
    // none) leaves the scanner without one: scan() refuses and the catalogue
    // lists "/Applications" only, so nothing relative is ever probed.
    UninstallScanner(const std::string& home, const std::string& ownBundle,
                     const std::string& hostTrash = {});

    const std::string& home() const { return home_; }
    // `path` standardized and, when it lies under the home as it was given
    // (a symbolic link to the home), written under the resolved home: the
    // home is the user's own, so a link that leads to it is the home itself.
    // Links inside the home are not followed. Every location the scanner is
    // given goes through here.
    std::string readingHome(const std::string& path) const;
    const std::string& ownBundle() const { return bundleReader_.ownBundle(); }
    const std::string& library() const { return library_; }
    const std::string& trash() const { return trash_; }
    const std::string& hostTrash() const { return hostTrash_; }
    // Where installed applications are listed from: "/Applications",
    // ~/Applications, ~/AppImages and ~/.local/bin (without a home,
    // "/Applications" only) unless replaced.
    const std::vector<std::string>& applicationRoots() const { return applicationRoots_; }

    // The same scanner with other application folders (tests, external
    // volumes): they are listed, and a scan's items are checked against them.
    UninstallScanner withApplicationRoots(std::vector<std::string> roots) const;

    static constexpr std::array<std::string_view, 8> protectedRoots = {
        "/System", "/usr", "/bin", "/sbin", "/Library/Apple", "/private/etc", "/private/var/db",
        "/private/var/root"};

    // The bundle or the AppImage at `url`: a regular file, or a link that
    // leads to an AppImage, is taken for an AppImage, anything else for a
    // bundle. Throws UninstallError (invalidApplication or
    // protectedApplication; invalidAppImage or protectedAppImage).
    InstalledApp application(const std::string& url) const;

    // Accepted applications of the application roots, sorted by name. With a
    // cache, property lists read by earlier listings or scans are not read
    // again while unchanged.
    std::vector<InstalledApp> installedApps(CatalogueCache* cache = nullptr) const;
    // The same over other roots.
    std::vector<InstalledApp> installedApps(const std::vector<std::string>& roots,
                                            CatalogueCache* cache = nullptr) const;

    // Throws MissingHomeFolder, UninstallError from application(at:), or
    // ScanCancelled. `fault` reaches every size walk of the scan (a test
    // seam); `observer` hears of every candidate location and what became of
    // it. Every item that another installed application would find by the
    // same rules names it in `sharedWith`; the catalogue is read through `cache`.
    UninstallReview scan(const std::string& url, CatalogueCache& cache, std::stop_token stop = {},
                         const host::OpenFault& fault = {}, const ProbeObserver& observer = {}) const;
    // The same with a cache of its own, for a single scan.
    UninstallReview scan(const std::string& url, std::stop_token stop = {}, const host::OpenFault& fault = {},
                         const ProbeObserver& observer = {}) const;

    // App groups from the main executable's code signature, valid ones only,
    // in ascending byte order. Never fails.
    std::vector<std::string> appGroups(const std::string& bundleUrl, CatalogueCache* cache = nullptr) const;

    static bool isSingleComponent(std::string_view s);
    static bool isBundleIdentifier(std::string_view s);

private:
    std::string home_;         // empty when no absolute home was given
    std::string givenHome_;    // the home as given, standardized; links not resolved
    std::string missingHome_;  // the message scan() refuses with then
    std::string library_;
    std::string trash_;
    std::string hostTrash_;
    std::vector<std::string> applicationRoots_;
    // Know this program's bundle and the places refused by path.
    BundleReader bundleReader_;
    AppImageReader appImageReader_;

    UninstallReview scanAppImage(const std::string& url, CatalogueCache& cache, std::stop_token stop,
                                 const host::OpenFault& fault, const ProbeObserver& observer) const;
};

}  // namespace skarbo

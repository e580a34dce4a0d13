#include "engine/uninstall_scanner.h"

#include <algorithm>
#include <utility>

#include "engine/appimage/appimage_leftovers.h"
#include "engine/appimage/system_applications.h"
#include "engine/bundle/app_group_reader.h"
#include "engine/bundle/bundle_locations.h"
#include "engine/bundle/helper_apps.h"
#include "engine/catalogue.h"
#include "engine/name_checks.h"
#include "engine/search/location_rules.h"
#include "engine/search/related_file_search.h"
#include "engine/search/shared_item_check.h"
#include "engine/size_reader.h"
#include "host/appimage/appimage_contents.h"
#include "host/fs/file_status.h"
#include "host/fs/paths.h"
#include "host/system/environment.h"
#include "host/xdg/base_folders.h"

namespace skarbo {

namespace {

std::string absoluteHome(const std::string& home) {
    if (home.empty() || home.front() != '/') return {};
    return host::resolveSymlinks(host::standardize(home));
}

std::string resolvedHostTrash(const std::string& hostTrash, const std::string& home) {
    const std::string trashFolder = !hostTrash.empty() ? hostTrash
                                    : home.empty()     ? std::string()
                                                       : host::homeTrashFolder(home);
    if (trashFolder.empty() || trashFolder.front() != '/') return {};
    return host::resolveSymlinks(host::standardize(trashFolder));
}

// Without a home only the system's application folder is listed: nothing
// relative to the working folder. ~/Applications is also where AppImage
// integration tools keep AppImages; ~/AppImages and ~/.local/bin are the
// other folders people download them to.
std::vector<std::string> defaultApplicationRoots(const std::string& home) {
    std::vector<std::string> roots = {"/Applications"};
    if (!home.empty())
        for (const char* folder : {"Applications", "AppImages", ".local/bin"})
            roots.push_back(host::appending(home, folder));
    return roots;
}

// Whether `url` is to be read as an AppImage: a regular file (one named
// like a bundle only when it is an AppImage), or a link that leads to an
// AppImage (which its reader refuses, with a message about AppImages).
// Folders, missing paths and other links are left to the bundle reader.
bool isAppImageRequest(const std::string& url) {
    if (url.empty() || url.front() != '/' || url.find('\0') != std::string::npos) return false;
    const std::string path = host::standardize(url);
    const auto stamp = FileStamp::capture(path);
    if (!stamp) return false;
    if (stamp->kind == host::kKindRegular)
        return !hasAppExtension(path) || host::appImageType(path) != host::AppImageType::none;
    return stamp->kind == host::kKindSymlink && host::appImageType(host::resolveSymlinks(path)) != host::AppImageType::none;
}

// The protected roots, the user's Trash and the host's home trash.
std::vector<std::string> refusedRoots(const std::string& trash, const std::string& hostTrash) {
    std::vector<std::string> roots(UninstallScanner::protectedRoots.begin(), UninstallScanner::protectedRoots.end());
    for (const std::string* folder : {&trash, &hostTrash})
        if (!folder->empty()) roots.push_back(*folder);
    return roots;
}

// The groups of a listed application and of the helpers it carries: a
// helper's group container is its application's as much as the helper's.
std::vector<std::string> groupsWithHelpers(const BundleApp& listed, CatalogueCache& cache) {
    auto groups = listedAppGroups(listed, cache);
    for (auto& group : helperAppGroups(listed.app.url, cache))
        if (std::find(groups.begin(), groups.end(), group) == groups.end()) groups.push_back(std::move(group));
    return groups;
}

}  // namespace

UninstallScanner::UninstallScanner(const std::string& home, const std::string& ownBundle,
                                   const std::string& hostTrash)
    : home_(absoluteHome(home)),
      givenHome_(home_.empty() ? std::string() : host::standardize(home)),
      missingHome_(home.empty() ? host::missingHomeFolderMessage()
                                : "Cannot find the home folder: \u201c" + home + "\u201d is not an absolute path"),
      library_(home_.empty() ? std::string() : host::appending(home_, "Library")),
      trash_(home_.empty() ? std::string() : host::appending(home_, ".Trash")),
      hostTrash_(resolvedHostTrash(hostTrash, home_)),
      applicationRoots_(defaultApplicationRoots(home_)),
      bundleReader_(host::resolveSymlinks(host::standardize(ownBundle)), refusedRoots(trash_, hostTrash_)),
      appImageReader_(bundleReader_.ownBundle(), refusedRoots(trash_, hostTrash_)) {}

UninstallScanner UninstallScanner::withApplicationRoots(std::vector<std::string> roots) const {
    UninstallScanner copy = *this;
    copy.applicationRoots_ = std::move(roots);
    return copy;
}

bool UninstallScanner::isSingleComponent(std::string_view s) { return skarbo::isSingleComponent(s); }

bool UninstallScanner::isBundleIdentifier(std::string_view s) { return skarbo::isBundleIdentifier(s); }

std::string UninstallScanner::readingHome(const std::string& path) const {
    if (path.empty() || path.front() != '/') return path;
    return host::rebased(host::standardize(path), givenHome_, home_);
}

InstalledApp UninstallScanner::application(const std::string& url) const {
    if (isAppImageRequest(url)) return appImageReader_.read(readingHome(url), bundleReader_.ownStamp());
    return bundleReader_.read(readingHome(url), nullptr, bundleReader_.ownStamp()).app;
}

std::vector<InstalledApp> UninstallScanner::installedApps(CatalogueCache* cache) const {
    return installedApps(applicationRoots_, cache);
}

std::vector<InstalledApp> UninstallScanner::installedApps(const std::vector<std::string>& roots,
                                                          CatalogueCache* cache) const {
    std::vector<InstalledApp> apps;
    for (auto& listed : readCatalogue(bundleReader_, appImageReader_, roots, cache, {})) apps.push_back(std::move(listed.app));
    return apps;
}

std::vector<std::string> UninstallScanner::appGroups(const std::string& bundleUrl, CatalogueCache* cache) const {
    return bundleAppGroups(bundleUrl, cache);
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
    if (isAppImageRequest(url)) return scanAppImage(url, cache, std::move(stop), fault, observer);
    // The information list is read once per scan: through the cache, which
    // the check against the catalogue below consults again, and with the
    // executable's name kept for the app groups.
    const BundleApp bundle = bundleReader_.read(readingHome(url), &cache, bundleReader_.ownStamp());
    const InstalledApp& app = bundle.app;

    SizeReader reader(SizeReader::kScanBudget, stop, fault);
    std::vector<ReviewItem> items;
    const auto bundleSize = reader.measure(app.url, app.stamp.kind == host::kKindFolder);
    items.push_back({app.url, ReviewItem::Kind::application, app.stamp, ReviewItem::Match::bundle, bundleSize.bytes,
                     bundleSize.partial});
    if (stop.stop_requested()) throw ScanCancelled();

    const std::string ownData = host::appending(library_, "Application Support/" + std::string(kOwnIdentifier));
    RelatedFileSearch search(app, library_, ownData, items, reader, stop, observer);
    // The groups are read from the signature only once the identifier and
    // the names have been searched.
    AppIdentity identity = bundleIdentity(app, {});
    const FolderEntries entries = listHostSpecificFolders(kBundleLocations, library_, identity);
    search.probe(kBundleLocations, IdentityPart::identifier, identity, entries);
    search.probe(kBundleLocations, IdentityPart::name, identity, entries);
    if (stop.stop_requested()) throw ScanCancelled();

    if (bundle.executable) identity.groups = executableAppGroups(app.url, *bundle.executable, &cache);
    search.probe(kBundleLocations, IdentityPart::group, identity, entries);
    if (stop.stop_requested()) throw ScanCancelled();

    // Every other installed bundle is expanded by the same rules, with the
    // same host-specific entries; its groups are read only when they could
    // claim something. A listed AppImage claims nothing here: its own rules
    // are the XDG folders, and it never looks in the Library.
    SharedItemCheck shared(app, items, library_, kBundleLocations, entries);
    if (shared.hasItems()) {
        for (const auto& listed : readCatalogue(bundleReader_, appImageReader_, applicationRoots_, &cache, stop)) {
            if (stop.stop_requested()) break;
            if (listed.app.format != AppFormat::bundle) continue;
            if (shared.isItself(listed.app)) continue;
            shared.claim(listed.app, bundleIdentity(listed.app, shared.needsGroups() ? groupsWithHelpers(listed, cache)
                                                                                    : std::vector<std::string>{}));
        }
    }
    if (stop.stop_requested()) throw ScanCancelled();

    return {app, std::move(items)};
}

UninstallReview UninstallScanner::scanAppImage(const std::string& url, CatalogueCache& cache, std::stop_token stop,
                                               const host::OpenFault& fault, const ProbeObserver& observer) const {
    const InstalledApp app = appImageReader_.read(readingHome(url), bundleReader_.ownStamp());
    SizeReader reader(SizeReader::kScanBudget, stop, fault);
    // The AppImage itself is the application item, moved first.
    std::vector<ReviewItem> items;
    const auto size = reader.measure(app.url, false);
    items.push_back({app.url, ReviewItem::Kind::application, app.stamp, ReviewItem::Match::bundle, size.bytes,
                     size.partial});
    if (stop.stop_requested()) throw ScanCancelled();

    // What it left behind is found from its identity by the XDG location
    // rules, then checked against every other application that would find
    // the same items: the listed ones, and those of the system and Flatpak.
    const host::XdgBaseFolders folders = host::xdgBaseFolders(home_);
    const std::string ownData = host::appending(library_, "Application Support/" + std::string(kOwnIdentifier));
    RelatedFileSearch search(app, library_, ownData, items, reader, stop, observer);
    searchAppImageLeftovers(app, folders, search);
    if (stop.stop_requested()) throw ScanCancelled();
    if (items.size() > 1) {
        std::vector<InstalledApp> listed;
        for (auto& other : readCatalogue(bundleReader_, appImageReader_, applicationRoots_, &cache, stop))
            listed.push_back(std::move(other.app));
        if (stop.stop_requested()) throw ScanCancelled();
        const auto system = readSystemApplications(host::systemApplicationFolders(folders.data), app.url);
        checkAppImageSharing(app, items, folders, listed, system);
    }
    if (stop.stop_requested()) throw ScanCancelled();
    return {app, std::move(items)};
}

}  // namespace skarbo

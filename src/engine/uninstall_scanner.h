#pragma once
// The engine's entry point: reading and vetting bundles, the catalogue of
// installed applications and the search for an application's related files.
#include <array>
#include <functional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "engine/records.h"
#include "host/tree_walk.h"

namespace skarbo {

// What the search did with one candidate location, for a caller that shows
// its reasoning.
struct ProbeNote {
    enum class Verdict {
        found,
        notThere,
        unsafeName,    // the name could climb out of its folder or reach deeper
        wrongKind,     // neither a regular file nor a folder
        restricted,    // protected by the system
        link,          // reached through a symbolic link
        holdsBundle,   // the candidate is, or holds, the application bundle
        insideBundle,  // the candidate lies inside the application bundle
        ownData,       // this program's own data
        duplicate,     // already found through an earlier probe
    };
    std::string path;  // the candidate; for an unsafe name, the folder it was meant for
    std::string name;  // what the candidate was built from: the identifier, a name or a group
    ReviewItem::Kind kind = ReviewItem::Kind::application;
    ReviewItem::Match match = ReviewItem::Match::bundle;
    Verdict verdict = Verdict::notThere;
};
using ProbeObserver = std::function<void(const ProbeNote&)>;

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
    const std::string& ownBundle() const { return ownBundle_; }
    const std::string& library() const { return library_; }
    const std::string& trash() const { return trash_; }
    const std::string& hostTrash() const { return hostTrash_; }

    static constexpr std::array<std::string_view, 8> protectedRoots = {
        "/System", "/usr", "/bin", "/sbin", "/Library/Apple", "/private/etc", "/private/var/db",
        "/private/var/root"};

    // Throws UninstallError (invalidApplication or protectedApplication).
    InstalledApp application(const std::string& url) const;

    // Accepted applications of "/Applications" and ~/Applications, sorted by name.
    std::vector<InstalledApp> installedApps() const;
    // The same over other roots (tests, external volumes).
    std::vector<InstalledApp> installedApps(const std::vector<std::string>& roots) const;

    // Throws MissingHomeFolder, UninstallError from application(at:), or
    // ScanCancelled. `fault` reaches every size walk of the scan (a test
    // seam); `observer` hears of every candidate location and what became of it.
    UninstallReview scan(const std::string& url, std::stop_token stop = {}, const host::OpenFault& fault = {},
                         const ProbeObserver& observer = {}) const;

    // App groups from the main executable's code signature, valid ones only,
    // in ascending byte order. Never fails.
    std::vector<std::string> appGroups(const std::string& bundleUrl) const;

    static bool isSingleComponent(std::string_view s);
    static bool isBundleIdentifier(std::string_view s);

private:
    std::vector<std::string> childApplications(const std::string& folder, int remainingDepth) const;

    std::string home_;          // empty when no absolute home was given
    std::string missingHome_;   // the message scan() refuses with then
    std::string ownBundle_;
    std::string library_;
    std::string trash_;
    std::string hostTrash_;
};

}  // namespace skarbo

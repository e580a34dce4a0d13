#include <iostream>
#include <system_error>

#include "cli/commands.h"
#include "cli/json_forms.h"
#include "cli/output.h"
#include "engine/uninstall_scanner.h"
#include "host/system/environment.h"
#include "host/text/format.h"
#include "host/fs/listing.h"
#include "host/fs/paths.h"
#include "host/fs/working_folder.h"

namespace skarbo::cli {

int appsCommand(const AppsOptions& options) {
    std::vector<std::string> roots;
    for (const auto& given : options.roots) {
        const std::string root = host::readingHome(host::absolutePath(given));
        // The catalogue passes over folders it cannot list; a root the user
        // named must be one, or an empty list would read as "no applications".
        const auto listing = host::listFolder(root);
        if (!listing) {
            printMessage(root, "cannot list the folder: " + host::systemReason(listing.error().systemError));
            return kExitFailure;
        }
        // A root the user named through a symbolic link is followed: the
        // link is theirs to choose. The catalogue, which follows none, lists
        // the folder it leads to, and every path printed is under that
        // folder, so that scan and frop take them as they are.
        const auto resolved = host::canonicalPath(root);
        if (!resolved) {
            printMessage(root, "cannot list the folder: " + host::systemReason(resolved.error().systemError));
            return kExitFailure;
        }
        roots.push_back(*resolved);
    }

    const UninstallScanner scanner(host::homeFolder(), host::ownBundleLocation());
    const auto apps = roots.empty() ? scanner.installedApps() : scanner.installedApps(roots);

    if (options.json) {
        nlohmann::json array = nlohmann::json::array();
        for (const auto& app : apps) array.push_back(appJson(app));
        std::cout << printable({{"apps", array}}) << '\n';
        return kExitSuccess;
    }
    for (const auto& app : apps) {
        std::cout << app.name << '\t' << app.version.value_or("-") << '\t' << app.bundleIdentifier.value_or("-")
                  << '\t' << host::abbreviatingWithTilde(app.url, scanner.home()) << '\n';
    }
    return kExitSuccess;
}

}  // namespace skarbo::cli

#include <iostream>
#include <system_error>

#include "cli/commands.h"
#include "cli/json_forms.h"
#include "cli/output.h"
#include "engine/uninstall_scanner.h"
#include "host/system/environment.h"
#include "host/text/format.h"
#include "host/fs/listing.h"
#include "host/fs/working_folder.h"

namespace skarbo::cli {

int appsCommand(const AppsOptions& options) {
    std::vector<std::string> roots;
    for (const auto& root : options.roots) roots.push_back(host::readingHome(host::absolutePath(root)));
    // The catalogue passes over folders it cannot list; a root the user
    // named must be one, or an empty list would read as "no applications".
    for (const auto& root : roots) {
        const auto listing = host::listFolder(root);
        if (!listing) {
            printMessage(root, "cannot list the folder: " + host::systemReason(listing.error().systemError));
            return kExitFailure;
        }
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

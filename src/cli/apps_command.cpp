#include <iostream>

#include "cli/commands.h"
#include "cli/json_forms.h"
#include "engine/uninstall_scanner.h"
#include "host/environment.h"
#include "host/format.h"
#include "host/working_folder.h"

namespace skarbo::cli {

int appsCommand(const Arguments& args) {
    std::vector<std::string> roots;
    bool json = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--json") {
            json = true;
        } else if (args[i] == "--root") {
            if (i + 1 >= args.size()) return usageError("--root needs a folder");
            roots.push_back(host::absolutePath(args[++i]));
        } else {
            return usageError("unexpected argument '" + args[i] + "' for apps");
        }
    }
    const std::string home = host::homeFolder();
    const UninstallScanner scanner(home, host::ownBundleLocation());
    const auto apps = roots.empty() ? scanner.installedApps() : scanner.installedApps(roots);

    if (json) {
        nlohmann::json array = nlohmann::json::array();
        for (const auto& app : apps) array.push_back(appJson(app));
        std::cout << printable(array) << '\n';
        return 0;
    }
    for (const auto& app : apps) {
        std::cout << app.name << '\t' << app.version.value_or("-") << '\t' << app.bundleIdentifier.value_or("-")
                  << '\t' << host::abbreviatingWithTilde(app.url, scanner.home()) << '\n';
    }
    return 0;
}

}  // namespace skarbo::cli

/*
 * Works out the base folders and the application folders from environment variables, with fixed
 * fallbacks when a variable gives no absolute path. Both public functions read the environment on
 * every call and keep nothing between calls. No step tests whether a folder exists, so a caller
 * has to expect missing ones.
 */
#include "host/xdg/base_folders.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "host/fs/paths.h"

namespace skarbo::host {

namespace {

std::string absoluteVariable(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    // An empty variable falls back as well: its first character is the terminating NUL, not "/".
    if (value == nullptr || value[0] != '/') return fallback;
    return standardize(value);
}

}  // namespace

XdgBaseFolders xdgBaseFolders(const std::string& home) {
    const std::string base = standardize(home);
    return {absoluteVariable("XDG_CONFIG_HOME", appending(base, ".config")),
            absoluteVariable("XDG_DATA_HOME", appending(base, ".local/share")),
            absoluteVariable("XDG_CACHE_HOME", appending(base, ".cache")),
            absoluteVariable("XDG_STATE_HOME", appending(base, ".local/state"))};
}

std::vector<std::string> systemApplicationFolders(const std::string& userData) {
    std::vector<std::string> dataFolders;
    if (const char* list = std::getenv("XDG_DATA_DIRS"); list != nullptr) {
        std::string_view rest(list);
        while (!rest.empty()) {
            const auto colon = rest.find(':');
            const std::string_view folder = rest.substr(0, colon);
            // An empty part, as between the colons of "/a::/b", is skipped. The last part has no
            // colon after it, and substr then takes all that is left.
            if (!folder.empty() && folder.front() == '/') dataFolders.push_back(standardize(folder));
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    if (dataFolders.empty()) dataFolders = {"/usr/local/share", "/usr/share"};

    std::vector<std::string> folders;
    const auto add = [&](std::string folder) {
        // Compared after standardizing, and the first occurrence keeps its place in the order.
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(std::move(folder));
    };
    for (const auto& folder : dataFolders) add(appending(folder, "applications"));
    if (!userData.empty() && userData.front() == '/')
        add(appending(standardize(userData), "flatpak/exports/share/applications"));
    add("/var/lib/flatpak/exports/share/applications");
    return folders;
}

}  // namespace skarbo::host

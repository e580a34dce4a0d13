/*
 * Gathers what the location rows are expanded from; "/Applications/Tool.app" adds "Tool" beside
 * the application's own name.
 */
#include "engine/bundle/bundle_locations.h"

#include <utility>

#include "host/fs/paths.h"

namespace skarbo {

AppIdentity bundleIdentity(const InstalledApp& app, std::vector<std::string> groups) {
    return {app.bundleIdentifier, {app.name, host::deletingPathExtension(host::lastComponent(app.url))},
            std::move(groups)};
}

}  // namespace skarbo

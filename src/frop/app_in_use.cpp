/*
 * Asks the host's process checks whether an application is running.
 */
#include "frop/app_in_use.h"

#include "host/system/running_appimage.h"
#include "host/system/running_apps.h"

namespace skarbo {

host::Result<bool> isApplicationInUse(const InstalledApp& app) {
    if (app.format == AppFormat::appImage && host::isAppImageRunning(app.url)) return true;
    // An AppImage not matched above gets its answer here, errors included.
    return host::isApplicationRunning(app.url);
}

}  // namespace skarbo

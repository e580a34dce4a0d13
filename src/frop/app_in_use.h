#pragma once
// Whether an application is running, by the rule of its format: a bundle
// while a process runs anything inside it, an AppImage also while a
// process's executable is the AppImage file itself. An error when the
// processes cannot be read well enough to tell.
#include "engine/records.h"
#include "host/error/result.h"

namespace skarbo {

host::Result<bool> isApplicationInUse(const InstalledApp& app);

}  // namespace skarbo

#pragma once
// Whether an application is running, by the rule of its format: a bundle
// while a process runs anything inside it, an AppImage also while a
// process's executable is the AppImage file itself.
#include "engine/records.h"

namespace skarbo {

bool isApplicationInUse(const InstalledApp& app);

}  // namespace skarbo

#pragma once
// Whether an AppImage is running. Its runtime stays the process of the
// AppImage file for as long as the application runs (it serves the mounted
// image), so the file is in use while any process's executable is that
// very file, whatever path it was started through.
#include <string>

namespace skarbo::host {

// True when the executable of a running process is the file at `path` (the
// same device and inode; a final link is followed). Of a process of
// another user, only what the system lets this user read counts.
bool isAppImageRunning(const std::string& path);

// The same, reading the process folders of `procFolder` (normally "/proc").
bool isAppImageRunning(const std::string& path, const std::string& procFolder);

}  // namespace skarbo::host

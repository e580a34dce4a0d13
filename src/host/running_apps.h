#pragma once
// The application bundles of the running processes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skarbo::host {

// The folder of the application bundle that holds the executable at
// `executablePath`: the nearest folder above it whose name ends in ".app",
// letter case ignored, with something before the ".app". Nothing when there
// is none.
std::optional<std::string> enclosingApplicationBundle(std::string_view executablePath);

// For each process whose executable can be read from /proc/PID/exe, in order
// of process id, the bundle enclosing its executable; processes outside any
// bundle are left out. A bundle appears once for each of its processes.
//
// For a process whose executable was deleted after it started, the kernel
// appends " (deleted)" to the executable's own name. That name is never a
// candidate, so such a process still counts for the bundle it was started
// from: it is running, and whatever now stands at that location should not
// be removed from under it.
std::vector<std::string> runningApplicationBundles();

// The same, reading the process folders of `procFolder` (normally "/proc").
std::vector<std::string> runningApplicationBundles(const std::string& procFolder);

// True when a running process belongs to the bundle at `bundlePath` (a
// standardized path without links): each running bundle is standardized and
// has its links resolved before the exact comparison.
bool isApplicationRunning(const std::string& bundlePath);

}  // namespace skarbo::host

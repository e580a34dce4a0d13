#pragma once
// Whether an application bundle is in use by a running process.
#include <string>

namespace skarbo::host {

// True when a running process runs something inside the bundle at
// `bundlePath` (compared without symbolic links): its executable, a file it
// has mapped (libraries, frameworks, resources), or, for a script
// interpreter, the script named on its command line. A helper application
// nested anywhere in the bundle counts for the bundle.
//
// A path the kernel marks " (deleted)" names a file that is gone: such a
// process belongs to the deleted file, not to whatever was installed at its
// old path since (told apart by device and inode).
//
// Of a process of another user, only what is readable counts: its command
// line, and its mappings where the system allows. When nothing about a
// process can be read, it does not count.
bool isApplicationRunning(const std::string& bundlePath);

// The same, reading the process folders of `procFolder` (normally "/proc").
bool isApplicationRunning(const std::string& bundlePath, const std::string& procFolder);

}  // namespace skarbo::host

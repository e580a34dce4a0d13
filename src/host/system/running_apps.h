#pragma once
// Whether an application bundle is in use by a running process.
#include <functional>
#include <string>

#include "host/error/result.h"

namespace skarbo::host {

// For tests only: where the process folders are, and reads made to fail.
struct RunningCheckSeams {
    std::string procFolder = "/proc";
    // Called with each path the check is about to read below the process
    // folder; a nonzero errno makes that read fail with it.
    std::function<int(const std::string& path)> readFault;
};

// True when a running process runs something inside the bundle at
// `bundlePath` (compared without symbolic links): its executable, a file it
// has mapped (libraries, frameworks, resources) or holds open, its working
// folder, or, for a script interpreter, a script its command line names by
// the interpreter's own option rules (a shell's command string included,
// for the files it sources). A helper application nested anywhere in the
// bundle counts for the bundle.
//
// Files are compared by path and by object (device and inode): a hard link
// to a file of the bundle, or the bundle reached through a bind mount, is
// the bundle's file under another name. A path the kernel marks
// " (deleted)" names a file that is gone: such a process belongs to the
// deleted file, not to whatever was installed at its old path since.
//
// A relative path on a command line is never resolved: the process may
// have changed its working folder since it started, so what the path named
// then cannot be known.
//
// Of a process of another user, only what is readable counts: its command
// line, and its mappings where the system allows. When what this user's own
// processes run cannot be read, the answer would be a guess: the error says
// so, and the caller must not go on as if nothing ran.
Result<bool> isApplicationRunning(const std::string& bundlePath, const RunningCheckSeams& seams = {});

}  // namespace skarbo::host

#pragma once
// The one error of the host layer, carried by value: what went wrong (a
// code the caller may act on), the errno of the system call that failed,
// taken right at that call, and the sentence the user reads.
#include <string>
#include <string_view>

namespace skarbo::host {

enum class ErrorCode {
    // A system call failed; `systemError` tells which way.
    system,
    // What is at a path is not what the call works on: not a regular file,
    // or a file system that does not report what is asked of it.
    unexpectedKind,
    // A location or name that is not a plain absolute path or a single
    // path component.
    invalidLocation,

    // Moving to the Trash.
    // A Trash folder failed one of its checks, or cannot take the item.
    trashRefused,
    // The item is no longer the object expected: a symbolic link or another
    // folder on its path, gone, or replaced.
    changed,
    // The caller stopped the move before anything was written to the Trash.
    abandoned,

    // Putting an item back from the Trash.
    occupied,          // something is at the original location
    trashItemChanged,  // another object is at the recorded Trash location
    trashItemGone,     // nothing is at the recorded Trash location
    folderMissing,     // the original's folder is gone
    folderNotReal,     // a symbolic link or a file is on the folder's path
    otherDisk,         // the Trash item and the folder are on different file systems
};

struct Error {
    ErrorCode code = ErrorCode::system;
    // The errno of the failing system call, read at that call; 0 when no
    // system call failed.
    int systemError = 0;
    // The sentence (or, where a caller builds a sentence around it, the
    // clause) the user reads.
    std::string message;

    // Nothing is at the path (ENOENT). A path through a regular file
    // (ENOTDIR) is not "not there": something else is in the way.
    bool missing() const;

    friend bool operator==(const Error&, const Error&) = default;
};

// The system's own wording of an errno: "No such file or directory".
std::string systemReason(int systemError);

// A path as messages name it: between typographic quotes.
std::string quoted(std::string_view path);

}  // namespace skarbo::host

#pragma once
// Listing the direct entries of one folder.
#include <string>
#include <vector>

#include "host/error/result.h"

namespace skarbo::host {

struct FolderEntry {
    std::string path;            // folder + "/" + name
    std::string name;
    bool propertiesRead = false; // false when the entry vanished or could not be examined
    bool isFolder = false;       // a real folder; a link to a folder is not one
    bool isSymlink = false;
    bool isPackage = false;      // a folder shown as one item (an ".app", ".bundle", ... folder)
};

// Whether listFolder examines each entry (one status call per entry) or
// gives only the names, for a caller that opens what it wants by name.
enum class EntryProperties { read, skipped };

// Direct entries in the order the file system returns them, skipping hidden
// ones (names starting with "."), each with its properties read without
// following links unless they are skipped. The error (a folder that cannot
// be opened or read to its end) carries the system's errno, and its message
// reads "Could not read the folder “PATH”: REASON"; Error::missing() tells
// a folder that is not there.
Result<std::vector<FolderEntry>> listFolder(const std::string& folder,
                                            EntryProperties properties = EntryProperties::read);

// Direct entry names, hidden ones included; fails as listFolder does.
Result<std::vector<std::string>> listNames(const std::string& folder);

}  // namespace skarbo::host

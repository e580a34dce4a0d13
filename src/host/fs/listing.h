#pragma once
// Listing the direct entries of one folder.
#include <optional>
#include <string>
#include <vector>

namespace skarbo::host {

struct FolderEntry {
    std::string path;            // folder + "/" + name
    std::string name;
    bool propertiesRead = false; // false when the entry vanished or could not be examined
    bool isFolder = false;       // a real folder; a link to a folder is not one
    bool isSymlink = false;
    bool isPackage = false;      // a folder shown as one item (an ".app", ".bundle", ... folder)
};

struct FolderListing {
    std::vector<FolderEntry> entries;  // in the order the file system returns them
    int error = 0;                     // errno of a failed listing, 0 on success
    bool ok() const { return error == 0; }
    // The folder is not there (ENOENT). A path through a regular file
    // (ENOTDIR) is not "not there": something else is in the way.
    bool missing() const;
};

// Whether listFolder examines each entry (one status call per entry) or
// gives only the names, for a caller that opens what it wants by name.
enum class EntryProperties { read, skipped };

// Direct entries, skipping hidden ones (names starting with "."), each with
// its properties read without following links unless they are skipped.
FolderListing listFolder(const std::string& folder, EntryProperties properties = EntryProperties::read);

// Direct entry names, hidden ones included. Nothing when the folder cannot be listed.
std::optional<std::vector<std::string>> listNames(const std::string& folder);

}  // namespace skarbo::host

#pragma once
// A folder of markers: empty files whose names are the keys of an index
// that must still be right after a crash. A marker is on the disk before
// mark() returns; one that outlives what it marked costs its reader a look,
// so a removal is not flushed.
#include <string>
#include <vector>

#include "host/error/result.h"
#include "host/storage/open_folder.h"

namespace skarbo::host {

class MarkerFolder {
public:
    // The folder `name` of `parent`, created with mode 0700 when missing,
    // its name flushed into `parent` then. `name` and every key must be a
    // single path component. Messages read "Could not create the folder
    // “PATH”: REASON".
    static Result<MarkerFolder> openOrCreate(const OpenFolder& parent, const std::string& name);
    // The existing folder `name` of the folder at `parent`; fails as
    // openExistingFolder does (Error::missing() when it is not there).
    static Result<MarkerFolder> openExisting(const std::string& parent, const std::string& name);

    const std::string& path() const { return folder_.path(); }

    // Creates the markers `keys` that are missing, then flushes the folder
    // once. Messages read "Could not save the file “PATH”: REASON".
    Result<void> mark(const std::vector<std::string>& keys);
    // Removes the marker `key` when it is there; not flushed.
    void unmark(const std::string& key);
    bool has(const std::string& key) const;
    // Every name in the folder, hidden ones included.
    Result<std::vector<std::string>> keys() const;

private:
    explicit MarkerFolder(OpenFolder folder) : folder_(std::move(folder)) {}
    OpenFolder folder_;
};

}  // namespace skarbo::host

#pragma once
// The files of one folder read whole, many of them, on one thread or
// several: the folder is opened once and each file by its name in it, into
// a buffer its reader keeps, so that reading thousands of small files costs
// their system calls and little else (no walk of the whole path per file,
// no allocation per file).
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/error/result.h"
#include "host/fs/io.h"

namespace skarbo::host {

class FolderFiles {
public:
    // Opens `folder` (a link to a folder is followed, as listFolder follows
    // it) and lists its entries, hidden ones skipped, in the order the file
    // system gives them. Fails as listFolder does.
    static Result<FolderFiles> open(const std::string& folder);

    const std::string& folder() const { return folder_; }
    // The names of the folder's entries, hidden ones skipped.
    const std::vector<std::string>& names() const { return names_; }

    // Reads files of the folder; one per thread, as many as wanted.
    class Reader {
    public:
        explicit Reader(const FolderFiles& files) : files_(files) {}

        // The whole content of the regular file `name` of the folder, read
        // as readWholeFile reads a file (not through a final link, never
        // waiting on a FIFO, under `cap`, with the same errors); valid until
        // the next read. `name` must be a name in the folder, not a path.
        Result<std::string_view> read(const std::string& name, std::size_t cap = kDefaultReadCap);

    private:
        const FolderFiles& files_;
        std::unique_ptr<char[]> buffer_;
        std::size_t capacity_ = 0;
    };

private:
    std::string folder_;
    UniqueFd descriptor_;
    std::vector<std::string> names_;
};

}  // namespace skarbo::host

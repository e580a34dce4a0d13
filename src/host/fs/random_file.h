#pragma once
// Read-only access to a regular file by offset, for readers of untrusted
// binary formats that must not load a whole file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/error/result.h"

namespace skarbo::host {

class RandomFile {
public:
    // Opens a regular file without following a final symbolic link.
    static Result<RandomFile> open(const std::string& path);
    RandomFile(RandomFile&&) noexcept;
    RandomFile& operator=(RandomFile&&) noexcept;
    RandomFile(const RandomFile&) = delete;
    RandomFile& operator=(const RandomFile&) = delete;
    ~RandomFile();

    std::uint64_t size() const { return size_; }
    // Reads exactly `length` bytes at `offset`; false on a short read or error.
    bool readAt(std::uint64_t offset, void* out, std::size_t length) const;

private:
    RandomFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

}  // namespace skarbo::host

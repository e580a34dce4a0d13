#pragma once
// What an AppImage is read from: a size and reads at absolute offsets. The
// file on disk is one; bytes in memory (the fuzz target's input) another.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace skarbo::host {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t size() const = 0;
    // Reads exactly `length` bytes at `offset`; false when they are not all
    // there or cannot be read.
    virtual bool readAt(std::uint64_t offset, void* out, std::size_t length) const = 0;
};

// The bytes of a buffer the caller keeps alive.
class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    bool readAt(std::uint64_t offset, void* out, std::size_t length) const override;

private:
    std::string_view bytes_;
};

// The bytes of an open regular file of `size` bytes, taken when it was opened.
class FileSource final : public ByteSource {
public:
    FileSource(int file, std::uint64_t size) : file_(file), size_(size) {}
    std::uint64_t size() const override { return size_; }
    bool readAt(std::uint64_t offset, void* out, std::size_t length) const override;

private:
    int file_;
    std::uint64_t size_;
};

}  // namespace skarbo::host

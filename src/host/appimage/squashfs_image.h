#pragma once
// A SquashFS image read through libsquashfs from a byte source at an
// offset, as an AppImage carries one after its runtime. Only what the
// AppImage reader needs: a folder's entries and a small file's bytes, by
// path, following symbolic links only while they stay inside the image.
// Every read is bounded: the caller gives the largest file and the most
// entries it takes, and links are followed a few deep at most.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/appimage/byte_source.h"

namespace skarbo::host {

class SquashfsImage {
public:
    // The kinds of entry the reader tells apart.
    enum class EntryKind { file, folder, link, other };
    struct Entry {
        std::string name;
        EntryKind kind = EntryKind::other;
    };

    // Links followed along one path before it counts as a loop.
    static constexpr int kMaxLinkDepth = 8;

    // The image at `offset` of `source`, which must outlive it; nothing when
    // its super block is unreadable or names a compressor this build lacks.
    static std::unique_ptr<SquashfsImage> open(const ByteSource& source, std::uint64_t offset);
    ~SquashfsImage();
    SquashfsImage(const SquashfsImage&) = delete;
    SquashfsImage& operator=(const SquashfsImage&) = delete;

    // The entries of the folder at `path` ("" is the root), links in the
    // path followed; nothing when it is not a folder, cannot be read or
    // holds more than `maxEntries` entries.
    std::optional<std::vector<Entry>> list(const std::string& path, std::size_t maxEntries) const;

    // The bytes of the regular file at `path`, every link on the way and a
    // final one followed; nothing when it is not a regular file, cannot be
    // read or holds more than `cap` bytes.
    std::optional<std::string> read(const std::string& path, std::size_t cap) const;

private:
    struct Parts;
    explicit SquashfsImage(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};

}  // namespace skarbo::host

#include "host/appimage/squashfs_image.h"

#include <sqfs/dir.h>
#include <sqfs/error.h>
#include <sqfs/io.h>

#include <cstring>
#include <string_view>
#include <utility>

#include "host/libraries/squashfs_functions.h"

namespace skarbo::host {

namespace {

// libsquashfs reads through a C object with a table of calls; this one
// reads from a byte source, shifted by the image's offset in it. It is
// owned here, never by the library, so destroying it does nothing.
struct OffsetFile {
    sqfs_file_t base;
    const ByteSource* source;
    std::uint64_t offset;
    std::uint64_t size;
};

int readAt(sqfs_file_t* file, sqfs_u64 offset, void* buffer, size_t size) {
    const auto* self = reinterpret_cast<const OffsetFile*>(file);
    if (offset > self->size || size > self->size - offset) return SQFS_ERROR_OUT_OF_BOUNDS;
    return self->source->readAt(self->offset + offset, buffer, size) ? 0 : SQFS_ERROR_IO;
}

int writeAt(sqfs_file_t*, sqfs_u64, const void*, size_t) { return SQFS_ERROR_UNSUPPORTED; }
sqfs_u64 sizeOf(const sqfs_file_t* file) { return reinterpret_cast<const OffsetFile*>(file)->size; }
int truncateTo(sqfs_file_t*, sqfs_u64) { return SQFS_ERROR_UNSUPPORTED; }
void keep(sqfs_object_t*) {}

// Far beyond the fragments of any real application's image (16 bytes each).
constexpr std::uint32_t kMaxFragments = std::uint32_t{1} << 20;
// How many times its size a metadata table may grow when uncompressed: the
// best a compressor does with a metadata block's 8 KiB.
constexpr std::uint64_t kMaxMetadataRatio = 1024;

struct Free {
    // Only an open image holds what is freed, and an image opens only with
    // the library loaded.
    void operator()(void* memory) const { squashfsFunctions()->free(memory); }
};
struct Destroy {
    void operator()(void* object) const { sqfs_destroy(object); }
};
using Inode = std::unique_ptr<sqfs_inode_generic_t, Free>;

bool isFolder(const sqfs_inode_generic_t& inode) {
    return inode.base.type == SQFS_INODE_DIR || inode.base.type == SQFS_INODE_EXT_DIR;
}
bool isFile(const sqfs_inode_generic_t& inode) {
    return inode.base.type == SQFS_INODE_FILE || inode.base.type == SQFS_INODE_EXT_FILE;
}
bool isLink(const sqfs_inode_generic_t& inode) {
    return inode.base.type == SQFS_INODE_SLINK || inode.base.type == SQFS_INODE_EXT_SLINK;
}

// The target of a link inode: its bytes follow the inode in `extra`, and
// the library sized the allocation by the stored length.
std::string linkTarget(const sqfs_inode_generic_t& inode) {
    const sqfs_u32 length =
        inode.base.type == SQFS_INODE_SLINK ? inode.data.slink.target_size : inode.data.slink_ext.target_size;
    return std::string(reinterpret_cast<const char*>(inode.extra), length);
}

// The components of a path inside the image, in reverse order so that the
// next one is at the back.
std::vector<std::string> reversedComponents(std::string_view path) {
    std::vector<std::string> components;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view component = path.substr(0, slash);
        if (!component.empty()) components.emplace_back(component);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return {components.rbegin(), components.rend()};
}

SquashfsImage::EntryKind kindOf(sqfs_u16 type) {
    switch (type) {
        case SQFS_INODE_FILE:
        case SQFS_INODE_EXT_FILE: return SquashfsImage::EntryKind::file;
        case SQFS_INODE_DIR:
        case SQFS_INODE_EXT_DIR: return SquashfsImage::EntryKind::folder;
        case SQFS_INODE_SLINK:
        case SQFS_INODE_EXT_SLINK: return SquashfsImage::EntryKind::link;
        default: return SquashfsImage::EntryKind::other;
    }
}

}  // namespace

struct SquashfsImage::Parts {
    OffsetFile file{};
    sqfs_super_t super{};
    std::unique_ptr<sqfs_compressor_t, Destroy> compressor;
    std::unique_ptr<sqfs_dir_reader_t, Destroy> folders;
    std::unique_ptr<sqfs_data_reader_t, Destroy> data;

    // The inode at `path`, links followed (the final one only when
    // `followFinal`), never above the root and never through an absolute
    // target, which names the system's files, not the image's.
    Inode resolve(const std::string& path, bool followFinal) const {
        const SquashfsFunctions& squashfs = *squashfsFunctions();
        sqfs_inode_generic_t* raw = nullptr;
        if (squashfs.dirReaderGetRootInode(folders.get(), &raw) != 0) return nullptr;
        // The folders from the root to where the walk is, the root first.
        std::vector<Inode> trail;
        trail.emplace_back(raw);
        std::vector<std::string> pending = reversedComponents(path);
        int links = 0;
        while (!pending.empty()) {
            const std::string component = std::move(pending.back());
            pending.pop_back();
            if (component == ".") continue;
            if (component == "..") {
                if (trail.size() < 2) return nullptr;  // above the root: outside the image
                trail.pop_back();
                continue;
            }
            const sqfs_inode_generic_t& folder = *trail.back();
            if (!isFolder(folder)) return nullptr;
            if (squashfs.dirReaderOpenDir(folders.get(), &folder, 0) != 0) return nullptr;
            if (squashfs.dirReaderFind(folders.get(), component.c_str()) != 0) return nullptr;
            raw = nullptr;
            if (squashfs.dirReaderGetInode(folders.get(), &raw) != 0) return nullptr;
            Inode child(raw);
            if (isLink(*child) && (followFinal || !pending.empty())) {
                const std::string target = linkTarget(*child);
                if (++links > kMaxLinkDepth || target.empty() || target.front() == '/') return nullptr;
                auto more = reversedComponents(target);
                pending.insert(pending.end(), more.begin(), more.end());
                continue;
            }
            trail.push_back(std::move(child));
        }
        return std::move(trail.back());
    }
};

SquashfsImage::SquashfsImage(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
SquashfsImage::~SquashfsImage() = default;

std::unique_ptr<SquashfsImage> SquashfsImage::open(const ByteSource& source, std::uint64_t offset) {
    const auto& loaded = squashfsFunctions();
    if (!loaded) return nullptr;
    const SquashfsFunctions& squashfs = *loaded;
    if (offset > source.size()) return nullptr;
    auto parts = std::make_unique<Parts>();
    parts->file.base.base.destroy = keep;
    parts->file.base.base.copy = nullptr;
    parts->file.base.read_at = readAt;
    parts->file.base.write_at = writeAt;
    parts->file.base.get_size = sizeOf;
    parts->file.base.truncate = truncateTo;
    parts->file.source = &source;
    parts->file.offset = offset;
    parts->file.size = source.size() - offset;
    sqfs_file_t* file = &parts->file.base;

    if (squashfs.superRead(&parts->super, file) != 0) return nullptr;
    // The library sizes the fragment table it reads from the super block's
    // count alone; a hostile count would have it allocate gigabytes. Real
    // images hold one fragment per few files, and the table cannot be
    // larger than the image itself holds.
    if (parts->super.bytes_used > parts->file.size) return nullptr;
    if (parts->super.fragment_entry_count > kMaxFragments ||
        std::uint64_t{parts->super.fragment_entry_count} * 16 > parts->super.bytes_used * kMaxMetadataRatio)
        return nullptr;
    sqfs_compressor_config_t config{};
    if (squashfs.compressorConfigInit(&config, static_cast<SQFS_COMPRESSOR>(parts->super.compression_id),
                                    parts->super.block_size, SQFS_COMP_FLAG_UNCOMPRESS) != 0)
        return nullptr;
    sqfs_compressor_t* compressor = nullptr;
    if (squashfs.compressorCreate(&config, &compressor) != 0) return nullptr;
    parts->compressor.reset(compressor);
    if ((parts->super.flags & SQFS_FLAG_COMPRESSOR_OPTIONS) && compressor->read_options(compressor, file) != 0)
        return nullptr;
    parts->folders.reset(squashfs.dirReaderCreate(&parts->super, compressor, file, 0));
    if (!parts->folders) return nullptr;
    parts->data.reset(squashfs.dataReaderCreate(file, parts->super.block_size, compressor, 0));
    if (!parts->data) return nullptr;
    if (squashfs.dataReaderLoadFragmentTable(parts->data.get(), &parts->super) != 0) return nullptr;
    return std::unique_ptr<SquashfsImage>(new SquashfsImage(std::move(parts)));
}

std::optional<std::vector<SquashfsImage::Entry>> SquashfsImage::list(const std::string& path,
                                                                      std::size_t maxEntries) const {
    const SquashfsFunctions& squashfs = *squashfsFunctions();
    const Inode folder = parts_->resolve(path, true);
    if (!folder || !isFolder(*folder)) return std::nullopt;
    if (squashfs.dirReaderOpenDir(parts_->folders.get(), folder.get(), 0) != 0) return std::nullopt;
    std::vector<Entry> entries;
    for (;;) {
        sqfs_dir_entry_t* raw = nullptr;
        const int status = squashfs.dirReaderRead(parts_->folders.get(), &raw);
        if (status > 0) return entries;
        if (status < 0) return std::nullopt;
        const std::unique_ptr<sqfs_dir_entry_t, Free> entry(raw);
        if (entries.size() == maxEntries) return std::nullopt;
        // The stored size is the name's length less one.
        entries.push_back({std::string(reinterpret_cast<const char*>(entry->name), std::size_t{entry->size} + 1),
                           kindOf(entry->type)});
    }
}

std::optional<std::string> SquashfsImage::read(const std::string& path, std::size_t cap) const {
    const SquashfsFunctions& squashfs = *squashfsFunctions();
    const Inode file = parts_->resolve(path, true);
    if (!file || !isFile(*file)) return std::nullopt;
    sqfs_u64 size = 0;
    if (squashfs.inodeGetFileSize(file.get(), &size) != 0 || size > cap) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const auto chunk = static_cast<sqfs_u32>(std::min<std::size_t>(bytes.size() - done, std::size_t{1} << 20));
        const sqfs_s32 n = squashfs.dataReaderRead(parts_->data.get(), file.get(), done, bytes.data() + done, chunk);
        if (n <= 0) return std::nullopt;
        done += static_cast<std::size_t>(n);
    }
    return bytes;
}

}  // namespace skarbo::host

#include "engine/bundle/code_signature.h"

#include <array>
#include <vector>

namespace skarbo {

namespace {

// Mach-O and code-signing constants (from <mach-o/loader.h>, <mach-o/fat.h>
// and the code-signing blob formats).
constexpr std::uint32_t fatMagic = 0xcafebabe;
constexpr std::uint32_t fatMagic64 = 0xcafebabf;
constexpr std::uint32_t machMagic = 0xfeedface;
constexpr std::uint32_t machMagic64 = 0xfeedfacf;
constexpr std::uint32_t machCigam = 0xcefaedfe;
constexpr std::uint32_t machCigam64 = 0xcffaedfe;
constexpr std::uint32_t cpuTypeArm64 = 0x0100000c;
constexpr std::uint32_t cpuTypeX86_64 = 0x01000007;
constexpr std::uint32_t lcCodeSignature = 0x1d;
constexpr std::uint32_t embeddedSignatureMagic = 0xfade0cc0;
constexpr std::uint32_t entitlementsMagic = 0xfade7171;
constexpr std::uint32_t entitlementsSlot = 5;

constexpr std::uint64_t fatArchSize = 20;
constexpr std::uint64_t fatArch64Size = 32;
constexpr std::uint64_t machHeaderSize = 28;
constexpr std::uint64_t machHeader64Size = 32;
constexpr std::uint64_t loadCommandSize = 8;
constexpr std::uint64_t linkeditDataCommandSize = 16;
constexpr std::uint64_t superBlobHeaderSize = 12;
constexpr std::uint64_t blobIndexSize = 8;
constexpr std::uint64_t blobHeaderSize = 8;

// Caps on what a file may make us read. Real executables have a few slices,
// tens of kilobytes of load commands, about ten signature slots and a few
// kilobytes of entitlements; anything past these is refused, not read. The
// signature as a whole is not capped: its code directory grows with the
// executable (megabytes for a large one) and is never read here.
constexpr std::uint32_t maxFatArchs = 64;
constexpr std::uint64_t maxLoadCommandBytes = 4 * 1024 * 1024;
constexpr std::uint32_t maxSignatureSlots = 1024;
constexpr std::uint64_t maxEntitlementsBytes = 1024 * 1024;

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | std::uint32_t{p[3]};
}

std::uint64_t bigEndian64(const std::uint8_t* p) {
    return std::uint64_t{bigEndian32(p)} << 32 | bigEndian32(p + 4);
}

std::uint32_t littleEndian32(const std::uint8_t* p) {
    return std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | std::uint32_t{p[0]};
}

// True when [offset, offset + length) lies inside [0, limit), without
// overflowing on lengths or offsets near the top of the range.
bool fits(std::uint64_t offset, std::uint64_t length, std::uint64_t limit) {
    return offset <= limit && length <= limit - offset;
}

// A byte range of the file that holds one thin Mach-O image.
struct Slice {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

// Reads through the caller's function, refusing anything outside the file.
class Reader {
public:
    Reader(std::uint64_t fileSize, const ReadAt& readAt) : fileSize_(fileSize), readAt_(readAt) {}

    bool read(std::uint64_t offset, void* out, std::uint64_t length) const {
        if (!fits(offset, length, fileSize_)) return false;
        if (length == 0) return true;
        return readAt_(offset, out, static_cast<std::size_t>(length));
    }

    // `length` must already be capped by the caller.
    std::optional<std::vector<std::uint8_t>> readBytes(std::uint64_t offset, std::uint64_t length) const {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
        if (!read(offset, bytes.data(), length)) return std::nullopt;
        return bytes;
    }

    // Reads within a slice: `offset` is relative to the slice start.
    bool readIn(const Slice& slice, std::uint64_t offset, void* out, std::uint64_t length) const {
        if (!fits(offset, length, slice.size)) return false;
        return read(slice.offset + offset, out, length);
    }

    std::uint64_t fileSize() const { return fileSize_; }

private:
    std::uint64_t fileSize_;
    const ReadAt& readAt_;
};

// Picks the slice of a fat file: arm64, else x86_64, else the first. Every
// entry must describe a range inside the file; one that does not makes the
// whole header untrustworthy.
std::optional<Slice> chooseFatSlice(const Reader& reader, bool is64) {
    std::array<std::uint8_t, 8> header{};
    if (!reader.read(0, header.data(), header.size())) return std::nullopt;
    const std::uint32_t count = bigEndian32(header.data() + 4);
    if (count == 0 || count > maxFatArchs) return std::nullopt;

    const std::uint64_t entrySize = is64 ? fatArch64Size : fatArchSize;
    const auto table = reader.readBytes(header.size(), count * entrySize);
    if (!table) return std::nullopt;

    std::optional<Slice> first, x86_64, arm64;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = table->data() + i * entrySize;
        const std::uint32_t cpuType = bigEndian32(entry);
        Slice slice;
        if (is64) {
            slice.offset = bigEndian64(entry + 8);
            slice.size = bigEndian64(entry + 16);
        } else {
            slice.offset = bigEndian32(entry + 8);
            slice.size = bigEndian32(entry + 12);
        }
        if (!fits(slice.offset, slice.size, reader.fileSize())) return std::nullopt;
        if (!first) first = slice;
        if (cpuType == cpuTypeX86_64 && !x86_64) x86_64 = slice;
        if (cpuType == cpuTypeArm64 && !arm64) arm64 = slice;
    }
    if (arm64) return arm64;
    if (x86_64) return x86_64;
    return first;
}

// Where LC_CODE_SIGNATURE puts the signature: a range relative to the slice.
struct SignatureRange {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

// Walks the load commands of a thin Mach-O image and returns the range of
// its one LC_CODE_SIGNATURE. Every command is checked, not only the one we
// want, so that a damaged table is refused rather than half-read.
std::optional<SignatureRange> findSignature(const Reader& reader, const Slice& slice) {
    std::array<std::uint8_t, machHeader64Size> header{};
    if (!reader.readIn(slice, 0, header.data(), 4)) return std::nullopt;

    bool is64 = false;
    bool swapped = false;
    switch (littleEndian32(header.data())) {
    case machMagic: break;
    case machMagic64: is64 = true; break;
    case machCigam: swapped = true; break;
    case machCigam64: is64 = swapped = true; break;
    default: return std::nullopt;
    }
    const auto field = [swapped](const std::uint8_t* p) { return swapped ? bigEndian32(p) : littleEndian32(p); };

    const std::uint64_t headerSize = is64 ? machHeader64Size : machHeaderSize;
    if (!reader.readIn(slice, 0, header.data(), headerSize)) return std::nullopt;
    const std::uint32_t commandCount = field(header.data() + 16);
    const std::uint64_t commandBytes = field(header.data() + 20);
    if (commandBytes > maxLoadCommandBytes || !fits(headerSize, commandBytes, slice.size)) return std::nullopt;
    if (std::uint64_t{commandCount} * loadCommandSize > commandBytes) return std::nullopt;

    std::vector<std::uint8_t> commands(static_cast<std::size_t>(commandBytes));
    if (!reader.readIn(slice, headerSize, commands.data(), commandBytes)) return std::nullopt;

    std::optional<SignatureRange> signature;
    std::uint64_t position = 0;
    for (std::uint32_t i = 0; i < commandCount; ++i) {
        if (!fits(position, loadCommandSize, commandBytes)) return std::nullopt;
        const std::uint8_t* command = commands.data() + position;
        const std::uint32_t type = field(command);
        const std::uint32_t size = field(command + 4);
        // 64-bit images conventionally align commands to 8 bytes, but the
        // loader only insists on 4.
        if (size < loadCommandSize || size % 4 != 0 || !fits(position, size, commandBytes)) return std::nullopt;
        if (type == lcCodeSignature) {
            // The loader refuses an image with two signatures; so do we.
            if (signature || size < linkeditDataCommandSize) return std::nullopt;
            signature = SignatureRange{field(command + 8), field(command + 12)};
        }
        position += size;
    }
    if (signature && !fits(signature->offset, signature->size, slice.size)) return std::nullopt;
    return signature;
}

// Finds slot 5 in the SuperBlob at `signature` and returns the XML it holds.
// Only the SuperBlob header, its index and the entitlements blob are read, so
// a large code directory costs nothing.
std::optional<std::string> readEntitlements(const Reader& reader, const Slice& slice, const SignatureRange& signature) {
    const std::uint64_t start = slice.offset + signature.offset;
    const Slice blob{start, signature.size};

    std::array<std::uint8_t, superBlobHeaderSize> header{};
    if (!reader.readIn(blob, 0, header.data(), header.size())) return std::nullopt;
    if (bigEndian32(header.data()) != embeddedSignatureMagic) return std::nullopt;
    const std::uint64_t length = bigEndian32(header.data() + 4);
    const std::uint32_t count = bigEndian32(header.data() + 8);
    if (length > signature.size || count > maxSignatureSlots) return std::nullopt;
    const Slice superBlob{start, length};

    const std::uint64_t indexBytes = count * blobIndexSize;
    if (!fits(superBlobHeaderSize, indexBytes, superBlob.size)) return std::nullopt;
    std::vector<std::uint8_t> index(static_cast<std::size_t>(indexBytes));
    if (!reader.readIn(superBlob, superBlobHeaderSize, index.data(), indexBytes)) return std::nullopt;

    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = index.data() + i * blobIndexSize;
        if (bigEndian32(entry) != entitlementsSlot) continue;
        const std::uint64_t offset = bigEndian32(entry + 4);

        std::array<std::uint8_t, blobHeaderSize> blobHeader{};
        if (!reader.readIn(superBlob, offset, blobHeader.data(), blobHeader.size())) return std::nullopt;
        if (bigEndian32(blobHeader.data()) != entitlementsMagic) return std::nullopt;
        const std::uint64_t blobLength = bigEndian32(blobHeader.data() + 4);
        // The length counts the header itself.
        if (blobLength < blobHeaderSize || blobLength - blobHeaderSize > maxEntitlementsBytes) return std::nullopt;
        if (!fits(offset, blobLength, superBlob.size)) return std::nullopt;

        std::string xml(static_cast<std::size_t>(blobLength - blobHeaderSize), '\0');
        if (!reader.readIn(superBlob, offset + blobHeaderSize, xml.data(), xml.size())) return std::nullopt;
        return xml;
    }
    return std::nullopt;
}

std::optional<std::string> entitlementsOf(const Reader& reader) {
    std::array<std::uint8_t, 4> magic{};
    if (!reader.read(0, magic.data(), magic.size())) return std::nullopt;

    Slice slice{0, reader.fileSize()};
    const std::uint32_t fat = bigEndian32(magic.data());
    if (fat == fatMagic || fat == fatMagic64) {
        // Java class files share 0xcafebabe; read as a fat header they give
        // no Mach-O slice and are refused like any other damaged file.
        const auto chosen = chooseFatSlice(reader, fat == fatMagic64);
        if (!chosen) return std::nullopt;
        slice = *chosen;
    }
    const auto signature = findSignature(reader, slice);
    if (!signature) return std::nullopt;
    return readEntitlements(reader, slice, *signature);
}

}  // namespace

std::optional<std::string> embeddedEntitlements(std::uint64_t fileSize, const ReadAt& readAt) {
    // Allocations are capped, but the caller's reader may still throw; a
    // damaged file must never take the scan down with it.
    try {
        return entitlementsOf(Reader(fileSize, readAt));
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace skarbo

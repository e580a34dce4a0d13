#include "host/appimage/elf_layout.h"

#include <array>
#include <cstddef>

namespace skarbo::host {

namespace {

constexpr std::size_t kIdentificationSize = 16;

// Reads unsigned integers of the file's byte order out of a header's bytes.
class Fields {
public:
    Fields(const unsigned char* bytes, std::size_t size, bool bigEndian)
        : bytes_(bytes), size_(size), bigEndian_(bigEndian) {}

    // The `width`-byte integer at `at`; the callers' offsets lie inside the
    // header they read, so a miss here is a programming error caught as 0.
    std::uint64_t at(std::size_t at, std::size_t width) const {
        if (at > size_ || width > size_ - at) return 0;
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            const std::size_t index = bigEndian_ ? at + i : at + width - 1 - i;
            value = (value << 8) | bytes_[index];
        }
        return value;
    }

private:
    const unsigned char* bytes_;
    std::size_t size_;
    bool bigEndian_;
};

// Where the fields lie in the two classes of header.
struct Layout {
    std::size_t headerSize;
    std::size_t wordSize;  // of offsets and sizes
    std::size_t phoff, shoff, phentsize, phnum, shentsize, shnum;
    std::size_t programHeaderSize, segmentOffset, segmentFileSize;
};

constexpr Layout kElf32 = {52, 4, 0x1C, 0x20, 0x2A, 0x2C, 0x2E, 0x30, 32, 0x04, 0x10};
constexpr Layout kElf64 = {64, 8, 0x20, 0x28, 0x36, 0x38, 0x3A, 0x3C, 56, 0x08, 0x20};

// a + b, or nothing when it overflows.
std::optional<std::uint64_t> sum(std::uint64_t a, std::uint64_t b) {
    if (b > UINT64_MAX - a) return std::nullopt;
    return a + b;
}

// a * b, or nothing when it overflows.
std::optional<std::uint64_t> product(std::uint64_t a, std::uint64_t b) {
    if (a != 0 && b > UINT64_MAX / a) return std::nullopt;
    return a * b;
}

}  // namespace

AppImageType appImageTypeOf(const ByteSource& source) {
    std::array<unsigned char, 11> bytes{};
    if (!source.readAt(0, bytes.data(), bytes.size())) return AppImageType::none;
    if (bytes[0] != 0x7F || bytes[1] != 'E' || bytes[2] != 'L' || bytes[3] != 'F') return AppImageType::none;
    if (bytes[8] != 'A' || bytes[9] != 'I') return AppImageType::none;
    if (bytes[10] == 0x01) return AppImageType::type1;
    if (bytes[10] == 0x02) return AppImageType::type2;
    return AppImageType::none;
}

std::optional<std::uint64_t> elfEnd(const ByteSource& source) {
    std::array<unsigned char, 64> header{};
    if (!source.readAt(0, header.data(), kIdentificationSize)) return std::nullopt;
    if (header[0] != 0x7F || header[1] != 'E' || header[2] != 'L' || header[3] != 'F') return std::nullopt;
    const Layout* layout = header[4] == 1 ? &kElf32 : header[4] == 2 ? &kElf64 : nullptr;
    if (!layout || (header[5] != 1 && header[5] != 2)) return std::nullopt;
    if (!source.readAt(0, header.data(), layout->headerSize)) return std::nullopt;
    const Fields fields(header.data(), layout->headerSize, header[5] == 2);

    const std::uint64_t size = source.size();
    std::uint64_t end = layout->headerSize;
    // Extends `end` to `start + length`, refusing what overflows or lies
    // beyond the source.
    const auto reach = [&](std::uint64_t start, std::optional<std::uint64_t> length) {
        if (!length) return false;
        const auto stop = sum(start, *length);
        if (!stop || *stop > size) return false;
        if (*stop > end) end = *stop;
        return true;
    };

    const std::uint64_t shoff = fields.at(layout->shoff, layout->wordSize);
    const std::uint64_t shentsize = fields.at(layout->shentsize, 2);
    const std::uint64_t shnum = fields.at(layout->shnum, 2);
    if (shoff != 0 && !reach(shoff, product(shentsize, shnum))) return std::nullopt;

    const std::uint64_t phoff = fields.at(layout->phoff, layout->wordSize);
    const std::uint64_t phentsize = fields.at(layout->phentsize, 2);
    const std::uint64_t phnum = fields.at(layout->phnum, 2);
    if (phnum == 0) return end;
    if (phentsize < layout->programHeaderSize || !reach(phoff, product(phentsize, phnum))) return std::nullopt;
    // phnum fits 16 bits: at most 65535 small reads, all inside the source.
    std::array<unsigned char, 56> entry{};
    for (std::uint64_t i = 0; i < phnum; ++i) {
        if (!source.readAt(phoff + i * phentsize, entry.data(), layout->programHeaderSize)) return std::nullopt;
        const Fields segment(entry.data(), layout->programHeaderSize, header[5] == 2);
        const std::uint64_t offset = segment.at(layout->segmentOffset, layout->wordSize);
        const std::uint64_t fileSize = segment.at(layout->segmentFileSize, layout->wordSize);
        if (fileSize != 0 && !reach(offset, fileSize)) return std::nullopt;
    }
    return end;
}

}  // namespace skarbo::host

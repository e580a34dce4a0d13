/*
 * Writes small Mach-O images, universal files and entitlement lists byte by byte, so tests know
 * where each part lies. An image is a header, load commands, 32 bytes of filler code and, if asked
 * for, a signature SuperBlob. The signature's offset and size are computed before its bytes are
 * appended, and the two must agree. buildFat places finished images behind a table of aligned
 * offsets. The code directory's payload is zeros, so the signature has structure only and would
 * not verify.
 */
#include "support/macho_builder.h"

namespace skarbo::testing {

namespace {

struct CpuType {
    std::uint32_t type;
    std::uint32_t subtype;
};

// The 0x01000000 bit marks the 64-bit ABI: x86_64 is i386's 7 with that bit added, and arm64 is
// arm's 12.
CpuType cpuType(Arch arch) {
    switch (arch) {
    case Arch::arm64: return {0x0100000c, 0};
    case Arch::x86_64: return {0x01000007, 3};
    case Arch::i386: return {7, 3};
    case Arch::arm: return {12, 9};
    case Arch::ppc: return {18, 0};
    }
    return {0, 0};
}

void put32(std::string& out, std::uint32_t value, bool bigEndian) {
    for (int i = 0; i < 4; ++i) {
        // 0x01000007 becomes 01 00 00 07 with shifts 24, 16, 8, 0, or 07 00 00 01 with shifts 0,
        // 8, 16, 24.
        const int shift = bigEndian ? 24 - 8 * i : 8 * i;
        out.push_back(static_cast<char>((value >> shift) & 0xff));
    }
}

void put64(std::string& out, std::uint64_t value) {
    put32(out, static_cast<std::uint32_t>(value >> 32), true);
    put32(out, static_cast<std::uint32_t>(value), true);
}

void padTo(std::string& out, std::size_t alignment) {
    while (out.size() % alignment != 0) out.push_back('\0');
}

// A blob of the code-signing formats: big-endian magic and length (which
// counts the 8-byte header), then the payload.
std::string blob(std::uint32_t magic, const std::string& payload) {
    std::string out;
    put32(out, magic, true);
    put32(out, static_cast<std::uint32_t>(8 + payload.size()), true);
    return out + payload;
}

struct SuperBlob {
    std::string bytes;
    std::size_t entitlementsOffset = 0;  // within the SuperBlob; 0 when absent
};

SuperBlob superBlob(const std::optional<std::string>& entitlementsXml) {
    // Slots in the order a signing tool writes them.
    std::vector<std::pair<std::uint32_t, std::string>> slots;
    slots.emplace_back(0, blob(0xfade0c02, std::string(36, '\0')));                  // code directory
    slots.emplace_back(2, blob(0xfade0c01, std::string(4, '\0')));                   // requirements, none
    if (entitlementsXml) slots.emplace_back(5, blob(0xfade7171, *entitlementsXml));  // entitlements
    slots.emplace_back(0x10000, blob(0xfade0b01, ""));                               // CMS wrapper, empty

    SuperBlob result;
    // Blobs start after the 12-byte header and 8 bytes of index per slot. With entitlements there
    // are four slots, so the first blob is at 12 + 32 = 44, the next at 44 + 44 = 88 and the
    // entitlements at 88 + 12 = 100.
    std::size_t offset = 12 + 8 * slots.size();
    std::string index, body;
    for (const auto& [type, bytes] : slots) {
        put32(index, type, true);
        put32(index, static_cast<std::uint32_t>(offset), true);
        if (type == 5) result.entitlementsOffset = offset;
        body += bytes;
        offset += bytes.size();
    }
    put32(result.bytes, 0xfade0cc0, true);
    // offset has passed the last blob by now, so it equals the total length, header included.
    put32(result.bytes, static_cast<std::uint32_t>(offset), true);
    put32(result.bytes, static_cast<std::uint32_t>(slots.size()), true);
    result.bytes += index + body;
    return result;
}

}  // namespace

MachOImage buildMachOImage(Arch arch, bool is64, const std::optional<std::string>& entitlementsXml,
                           MachOOptions options) {
    const bool big = options.bigEndian;
    const CpuType cpu = cpuType(arch);
    // The width follows is64, not arch, so the caller must pass a matching pair. The 64-bit header
    // has one more word, the zero written last.
    const std::size_t headerSize = is64 ? 32 : 28;
    constexpr std::uint32_t uuidCommandSize = 24;
    constexpr std::uint32_t signatureCommandSize = 16;
    const std::size_t commandBytes = uuidCommandSize + (options.codeSignature ? signatureCommandSize : 0);

    MachOImage image;
    std::string& out = image.bytes;
    image.layout.headerSize = headerSize;
    put32(out, is64 ? 0xfeedfacf : 0xfeedface, big);
    put32(out, cpu.type, big);
    put32(out, cpu.subtype, big);
    put32(out, 2, big);  // MH_EXECUTE
    put32(out, options.codeSignature ? 2 : 1, big);
    put32(out, static_cast<std::uint32_t>(commandBytes), big);
    put32(out, 0x00200085, big);  // the flags of a typical executable
    if (is64) put32(out, 0, big);

    put32(out, 0x1b, big);  // LC_UUID
    put32(out, uuidCommandSize, big);
    for (int i = 0; i < 16; ++i) out.push_back(static_cast<char>(0xa0 + i));

    const SuperBlob signature = superBlob(entitlementsXml);
    // The code, then the signature on a 16-byte boundary; the signature's
    // declared size is padded as signing tools pad it.
    const std::size_t codeStart = headerSize + commandBytes;
    // In a signed 64-bit image the code starts at 32 + 40 = 72 and ends at 104, so the signature
    // goes to 112. The 32 here must equal the filler appended below, or padTo could reach another
    // offset.
    const std::size_t signatureStart = (codeStart + 32 + 15) / 16 * 16;
    const std::size_t signatureSize = (signature.bytes.size() + 15) / 16 * 16;
    if (options.codeSignature) {
        image.layout.signatureCommand = out.size();
        put32(out, 0x1d, big);  // LC_CODE_SIGNATURE
        put32(out, signatureCommandSize, big);
        put32(out, static_cast<std::uint32_t>(signatureStart), big);
        put32(out, static_cast<std::uint32_t>(signatureSize), big);
    }
    out.append(32, '\xcc');
    // Unsigned images stop here, so entitlementsXml has no effect on them.
    if (!options.codeSignature) return image;

    padTo(out, 16);
    image.layout.superBlob = out.size();
    // Turns the offset inside the SuperBlob into one from the start of the image. 0 can stand for
    // no entitlements because the header and index come before every blob.
    if (signature.entitlementsOffset != 0) image.layout.entitlementsBlob = out.size() + signature.entitlementsOffset;
    out += signature.bytes;
    // Brings the image to signatureStart + signatureSize, the end the load command declares: a
    // SuperBlob of 100 bytes, the size without entitlements, takes up 112.
    padTo(out, 16);
    return image;
}

std::string buildMachO(Arch arch, bool is64, const std::optional<std::string>& entitlementsXml,
                       MachOOptions options) {
    return buildMachOImage(arch, is64, entitlementsXml, options).bytes;
}

std::string buildFat(const std::vector<FatSlice>& slices, bool fat64, unsigned alignLog2) {
    const std::size_t alignment = std::size_t{1} << alignLog2;
    const std::size_t entrySize = fat64 ? 32 : 20;

    std::vector<std::size_t> offsets;
    // Slices start after the 8-byte header and the table. Two slices in a 32-bit table end it at
    // 48; with alignLog2 of 12 the first goes to 4096, and if it has 5000 bytes the second moves
    // from 9096 up to 12288.
    std::size_t offset = 8 + entrySize * slices.size();
    for (const auto& slice : slices) {
        offset = (offset + alignment - 1) / alignment * alignment;
        offsets.push_back(offset);
        offset += slice.bytes.size();
    }

    std::string out;
    put32(out, fat64 ? 0xcafebabf : 0xcafebabe, true);
    put32(out, static_cast<std::uint32_t>(slices.size()), true);
    for (std::size_t i = 0; i < slices.size(); ++i) {
        const CpuType cpu = cpuType(slices[i].arch);
        put32(out, cpu.type, true);
        put32(out, cpu.subtype, true);
        if (fat64) {
            put64(out, offsets[i]);
            put64(out, slices[i].bytes.size());
            put32(out, alignLog2, true);
            put32(out, 0, true);  // reserved
        } else {
            put32(out, static_cast<std::uint32_t>(offsets[i]), true);
            put32(out, static_cast<std::uint32_t>(slices[i].bytes.size()), true);
            put32(out, alignLog2, true);
        }
    }
    for (std::size_t i = 0; i < slices.size(); ++i) {
        // The offset is never before the current end, so resize only adds zero padding and cuts
        // nothing off.
        out.resize(offsets[i], '\0');
        out += slices[i].bytes;
    }
    return out;
}

std::string entitlementsPlist(const PlistDict& entitlements) {
    return encodePlist(entitlements, PlistFormat::xml);
}

std::string appGroupEntitlements(const std::vector<std::string>& groups) {
    PlistArray array(groups.begin(), groups.end());
    return entitlementsPlist({{"com.apple.security.app-sandbox", true}, {appGroupsEntitlement, array}});
}

// For a bundle made from appInfo, executableName should be the application's name, since that is
// what CFBundleExecutable holds.
std::string writeExecutable(const std::string& bundlePath, const std::string& executableName,
                            const std::string& bytes) {
    const std::string path = bundlePath + "/Contents/MacOS/" + executableName;
    writeFile(path, bytes);
    return path;
}

}  // namespace skarbo::testing

/*
 * Checks that embeddedEntitlements() finds the entitlements blob in the code signature of a Mach-O
 * image, picks the right slice of a fat file and gives std::nullopt when the structure does not
 * hold together. The images are built in memory and reach the reader through a ReadAt callback,
 * together with the size the file claims to have. The damage tests first confirm that the intact
 * image is read, then overwrite fields in a copy and expect nothing back. The last tests change
 * the callback instead, to count the bytes requested, to fail or to throw.
 */
#include "engine/bundle/code_signature.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>

#include "support/macho_builder.h"

namespace skarbo {
namespace {

using testing::Arch;
using testing::FatSlice;
using testing::MachOImage;
using testing::MachOOptions;
using testing::appGroupEntitlements;
using testing::buildFat;
using testing::buildMachO;
using testing::buildMachOImage;

// Serves `bytes` as a file; reads outside it fail.
ReadAt memoryFile(const std::string& bytes) {
    // Captures the string by reference, so it has to outlive the returned callback.
    return [&bytes](std::uint64_t offset, void* out, std::size_t length) {
        // Comparing the offset first keeps the subtraction from wrapping, and subtracting avoids
        // an offset + length that could overflow. With 100 bytes, a read of 8 at offset 96 fails
        // because 8 is more than the 4 that remain.
        if (offset > bytes.size() || length > bytes.size() - offset) return false;
        std::memcpy(out, bytes.data() + offset, length);
        return true;
    };
}

std::optional<std::string> entitlementsIn(const std::string& bytes) {
    // The claimed size is the real one, so a shortened string looks like a consistent short file
    // and not like one with read errors.
    return embeddedEntitlements(bytes.size(), memoryFile(bytes));
}

// Bytes 00 00 00 05 give 5 when read as big-endian and 0x05000000 as little-endian. An offset
// outside the string makes at() throw, which fails the test.
std::uint32_t get32(const std::string& bytes, std::size_t offset, bool bigEndian) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        // Going through an unsigned byte keeps values from 0x80 up from being sign-extended into
        // the higher bits.
        const auto byte = static_cast<std::uint8_t>(bytes.at(offset + static_cast<std::size_t>(i)));
        value |= std::uint32_t{byte} << (bigEndian ? 24 - 8 * i : 8 * i);
    }
    return value;
}

// The counterpart of get32(). It overwrites four bytes in place, so the image keeps its size and
// the other offsets stay valid.
void set32(std::string& bytes, std::size_t offset, std::uint32_t value, bool bigEndian) {
    for (int i = 0; i < 4; ++i) {
        const int shift = bigEndian ? 24 - 8 * i : 8 * i;
        bytes.at(offset + static_cast<std::size_t>(i)) = static_cast<char>((value >> shift) & 0xff);
    }
}

// Big-endian only, high half first, which is the order of the 64-bit fields in a fat header.
void set64(std::string& bytes, std::size_t offset, std::uint64_t value) {
    set32(bytes, offset, static_cast<std::uint32_t>(value >> 32), true);
    set32(bytes, offset + 4, static_cast<std::uint32_t>(value), true);
}

// The first group differs from caller to caller, so comparing the XML also shows which image it
// was read from.
std::string groupsXml(const std::string& group) { return appGroupEntitlements({group, "group.org.example.shared"}); }

TEST(CodeSignature, ReadsTheEntitlementsOfThinImages) {
    struct Case {
        const char* name;
        Arch arch;
        bool is64;
        bool bigEndian;
    };
    // Mach-O headers and load commands follow the byte order of their CPU, while code-signing
    // blobs are big-endian for every CPU. The little-endian rows therefore need both orders within
    // one file.
    const Case cases[] = {
        {"arm64", Arch::arm64, true, false},   {"x86_64", Arch::x86_64, true, false},
        {"i386", Arch::i386, false, false},    {"arm", Arch::arm, false, false},
        {"ppc swapped", Arch::ppc, false, true}, {"ppc64 swapped", Arch::ppc, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string xml = groupsXml(std::string("group.") + c.name);
        MachOOptions options;
        options.bigEndian = c.bigEndian;
        EXPECT_EQ(entitlementsIn(buildMachO(c.arch, c.is64, xml, options)), xml);
    }
}

TEST(CodeSignature, ReturnsTheBlobBytesVerbatim) {
    // The reader hands over bytes; judging them is the property-list parser's job.
    const std::string bytes("not a plist\0\xff\x01 at all", 21);
    // The explicit length 21 covers 11 characters of text, three odd bytes and 7 more characters;
    // without it the string would end at the zero byte.
    EXPECT_EQ(entitlementsIn(buildMachO(Arch::arm64, true, bytes)), bytes);
    // An empty blob gives an empty string, which is different from std::nullopt for an image that
    // has no entitlements slot.
    EXPECT_EQ(entitlementsIn(buildMachO(Arch::arm64, true, std::string())), std::string());
}

TEST(CodeSignature, PrefersArm64ThenX86_64ThenTheFirstSlice) {
    struct Case {
        const char* name;
        std::vector<std::pair<Arch, bool>> slices;  // arch, 64-bit image
        bool fat64;
        // Index of the slice whose entitlements are expected. Every row has to set it, because it
        // is dereferenced below.
        std::optional<std::size_t> chosen;
    };
    // The preferred architecture stands at varying positions, so a reader that simply took the
    // first or the last slice would fail some row.
    const Case cases[] = {
        {"arm64 second", {{Arch::x86_64, true}, {Arch::arm64, true}}, false, 1},
        {"arm64 first", {{Arch::arm64, true}, {Arch::x86_64, true}}, false, 0},
        {"arm64 last of three", {{Arch::i386, false}, {Arch::x86_64, true}, {Arch::arm64, true}}, false, 2},
        {"x86_64 over i386", {{Arch::i386, false}, {Arch::x86_64, true}}, false, 1},
        {"neither: the first", {{Arch::arm, false}, {Arch::i386, false}}, false, 0},
        {"single slice", {{Arch::i386, false}}, false, 0},
        {"fat64, arm64 second", {{Arch::x86_64, true}, {Arch::arm64, true}}, true, 1},
        {"fat64, neither", {{Arch::ppc, false}, {Arch::i386, false}}, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<FatSlice> slices;
        std::vector<std::string> xmls;
        for (const auto& [arch, is64] : c.slices) {
            // The size is read before the element is added, so the first slice gets
            // "group.slice0", the second "group.slice1", and the number equals the index in
            // chosen.
            xmls.push_back(groupsXml("group.slice" + std::to_string(xmls.size())));
            slices.push_back({arch, buildMachO(arch, is64, xmls.back())});
        }
        EXPECT_EQ(entitlementsIn(buildFat(slices, c.fat64)), xmls.at(*c.chosen));
    }
}

TEST(CodeSignature, ReadsOnlyTheChosenSlice) {
    // The arm64 slice decides even when another slice has entitlements.
    const std::string xml = groupsXml("group.x86");
    const std::string bytes = buildFat({{Arch::x86_64, buildMachO(Arch::x86_64, true, xml)},
                                        {Arch::arm64, buildMachO(Arch::arm64, true, std::nullopt)}});
    // There is no falling back: arm64 is chosen first, and having no entitlements is then the
    // final answer.
    EXPECT_EQ(entitlementsIn(bytes), std::nullopt);
}

TEST(CodeSignature, FindsNothingWithoutEntitlements) {
    MachOOptions unsigned_;
    // The image is still given entitlements in the table below, so the result depends on the
    // missing load command alone.
    unsigned_.codeSignature = false;
    // Java class files share the magic 0xcafebabe with fat files. The next word, 0x34, then reads
    // as 52 architectures, and that table of 8 + 52 * 20 = 1048 bytes fits in the 2064-byte test
    // file, so a check of the table size alone would not turn it away.
    const std::string javaClass("\xca\xfe\xba\xbe\x00\x00\x00\x34\x00\x1d\x0a\x00\x06\x00\x0f\x09", 16);
    // The ELF literal is split after "\x7f" because the E would otherwise be taken as another hex
    // digit. Its 7 bytes and the 57 zeros make 64, the size of a 64-bit ELF header.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"no LC_CODE_SIGNATURE", buildMachO(Arch::arm64, true, groupsXml("group.a"), unsigned_)},
        {"no slot 5", buildMachO(Arch::arm64, true, std::nullopt)},
        {"empty file", ""},
        {"shorter than a magic", "\xcf\xfa\xed"},
        {"ELF", "\x7f" "ELF\x02\x01\x01" + std::string(57, '\0')},
        {"Java class file", javaClass + std::string(2048, '\x01')},
        {"zeros", std::string(4096, '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(entitlementsIn(c.bytes), std::nullopt);
    }
}

TEST(CodeSignature, RefusesEveryTruncation) {
    // Each image ends with its last signature, so no proper prefix is whole.
    const std::string xml = groupsXml("group.truncated");
    const std::string files[] = {
        buildMachO(Arch::arm64, true, xml),
        buildMachO(Arch::i386, false, xml),
        buildFat({{Arch::x86_64, buildMachO(Arch::x86_64, true, xml)}, {Arch::arm64, buildMachO(Arch::arm64, true, xml)}},
                 true),
    };
    for (const auto& file : files) {
        // Confirms that the whole file is readable; otherwise the loop below would pass for an
        // image that was bad from the start.
        ASSERT_EQ(entitlementsIn(file), xml);
        for (std::size_t length = 0; length < file.size(); ++length) {
            const std::string prefix = file.substr(0, length);
            // An assertion and not an expectation, so the first bad length ends the test instead
            // of printing a message for each one.
            ASSERT_EQ(entitlementsIn(prefix), std::nullopt) << "prefix of " << length << " of " << file.size();
        }
    }
}

// Offsets of a 64-bit little-endian thin image's fields.
constexpr std::size_t ncmdsField = 16;
// Four 4-byte fields (magic, CPU type, CPU subtype and file type) come before ncmds at 16, which
// puts sizeofcmds at 20.
constexpr std::size_t sizeofcmdsField = 20;

// The SuperBlob index entry of `type`, as an offset into the image.
std::size_t slotEntry(const MachOImage& image, std::uint32_t type) {
    // A SuperBlob starts with magic, length and count, 4 bytes each, so its index begins at 12.
    // Each entry has 8 bytes, type then offset, which puts the second at 20. Callers add 4 to the
    // result to reach the offset field.
    const std::size_t superBlob = image.layout.superBlob;
    const std::uint32_t count = get32(image.bytes, superBlob + 8, true);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t entry = superBlob + 12 + 8 * std::size_t{i};
        if (get32(image.bytes, entry, true) == type) return entry;
    }
    // Throwing stops the test; returning some default offset would let it damage an unrelated
    // field and still see a refusal.
    throw std::logic_error("no such slot");
}

TEST(CodeSignature, RefusesDamagedThinImages) {
    const std::string xml = groupsXml("group.damaged");
    const MachOImage pristine = buildMachOImage(Arch::arm64, true, xml);
    ASSERT_EQ(entitlementsIn(pristine.bytes), xml);

    const auto& layout = pristine.layout;
    // The UUID command directly follows the header, so damaging its size disturbs the walk before
    // the signature command is reached.
    const std::size_t uuidCommand = layout.headerSize;
    const std::size_t signatureCommand = layout.signatureCommand;
    const std::size_t superBlob = layout.superBlob;
    const std::size_t entitlements = layout.entitlementsBlob;
    const std::size_t slot5 = slotEntry(pristine, 5);
    const auto fileSize = static_cast<std::uint32_t>(pristine.bytes.size());
    // The signature command holds cmd, cmdsize, dataoff and datasize, 4 bytes each, which puts
    // datasize at 12 in the file's own byte order.
    const std::uint32_t dataSize = get32(pristine.bytes, signatureCommand + 12, false);
    const std::uint32_t superBlobLength = get32(pristine.bytes, superBlob + 4, true);
    const std::uint32_t slotCount = get32(pristine.bytes, superBlob + 8, true);

    using Damage = std::function<void(std::string&)>;
    // Little-endian patches are for the header and load commands, the big-endian ones from be()
    // for the signature blobs. Both returned lambdas copy their arguments, since they run long
    // after these calls have ended.
    const auto le = [](std::size_t offset, std::uint32_t value) -> Damage {
        return [=](std::string& b) { set32(b, offset, value, false); };
    };
    const auto be = [](std::size_t offset, std::uint32_t value) -> Damage {
        return [=](std::string& b) { set32(b, offset, value, true); };
    };
    // Several values sit just past a limit. A sizeofcmds of 24 + 8 keeps the UUID command whole
    // but only half of the 16-byte signature command. For the slot count, a SuperBlob of 100 bytes
    // with 2 slots would claim 2 + 88 / 8 = 13, and 12 + 13 * 8 = 116 no longer fits.
    const struct {
        const char* name;
        Damage damage;
    } cases[] = {
        {"Mach-O magic", le(0, 0xfeedfacd)},
        {"ncmds huge", le(ncmdsField, 0xffffffff)},
        {"ncmds one past the table", le(ncmdsField, 3)},
        {"sizeofcmds beyond the file", le(sizeofcmdsField, 0xfffffff0)},
        {"sizeofcmds cutting the last command", le(sizeofcmdsField, 24 + 8)},
        {"cmdsize 0", le(uuidCommand + 4, 0)},
        {"cmdsize below a command header", le(uuidCommand + 4, 4)},
        // Shifting the next command to where the bad size points shows the
        // size itself is refused, not just the garbage after it.
        {"cmdsize not a multiple of 4", [&](std::string& b) {
             // The real size is 24. With 22, the walk would continue at a copy of the signature
             // command placed there, so only a check of the alignment can refuse this image.
             set32(b, uuidCommand + 4, 22, false);
             b.replace(uuidCommand + 22, 16, b.substr(signatureCommand, 16));
         }},
        {"cmdsize past the table", le(uuidCommand + 4, 0x1000)},
        {"LC_CODE_SIGNATURE too short for its fields", le(signatureCommand + 4, 8)},
        {"two LC_CODE_SIGNATURE", le(uuidCommand, 0x1d)},
        {"dataoff beyond the file", le(signatureCommand + 8, fileSize + 16)},
        {"datasize beyond the file", le(signatureCommand + 12, fileSize)},
        {"dataoff + datasize wrapping", [&](std::string& b) {
             // In 32 bits 0xfffffff0 + 0x20 wraps to 0x10, which looks like an end well inside the
             // file. The sum has to be made in a wider type or avoided.
             set32(b, signatureCommand + 8, 0xfffffff0, false);
             set32(b, signatureCommand + 12, 0x20, false);
         }},
        {"SuperBlob magic", be(superBlob, 0xfade0cc1)},
        {"SuperBlob longer than datasize", be(superBlob + 4, dataSize + 4)},
        {"SuperBlob shorter than its index", be(superBlob + 4, 12 + 8)},
        {"slot count huge", be(superBlob + 8, 0xffffffff)},
        {"slot count past the SuperBlob", be(superBlob + 8, slotCount + (superBlobLength - 12) / 8)},
        {"entitlements offset at the SuperBlob end", be(slot5 + 4, superBlobLength)},
        {"entitlements offset wrapping", be(slot5 + 4, 0xfffffffc)},
        {"entitlements magic", be(entitlements, 0xfade7172)},
        {"entitlements length 0", be(entitlements + 4, 0)},
        {"entitlements length below its header", be(entitlements + 4, 7)},
        {"entitlements length past the SuperBlob", be(entitlements + 4, superBlobLength)},
        {"entitlements length huge", be(entitlements + 4, 0xfffffff8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row damages its own copy, so the damage does not add up from row to row.
        std::string bytes = pristine.bytes;
        c.damage(bytes);
        EXPECT_EQ(entitlementsIn(bytes), std::nullopt);
    }
}

TEST(CodeSignature, RefusesDamagedFatHeaders) {
    const std::string xml = groupsXml("group.fat");
    const std::vector<FatSlice> slices = {{Arch::x86_64, buildMachO(Arch::x86_64, true, xml)},
                                          {Arch::arm64, buildMachO(Arch::arm64, true, xml)}};
    const std::string fat32 = buildFat(slices, false);
    const std::string fat64 = buildFat(slices, true);
    // Both intact files have to be readable, or the refusals below would prove nothing.
    ASSERT_EQ(entitlementsIn(fat32), xml);
    ASSERT_EQ(entitlementsIn(fat64), xml);

    const auto fileSize = static_cast<std::uint32_t>(fat32.size());
    // fat_arch: cputype, cpusubtype, offset, size, align (20 bytes, from 8).
    const std::size_t arm64Offset = 8 + 20 + 8, arm64Size = arm64Offset + 4;
    // fat_arch_64: cputype, cpusubtype, offset (u64), size (u64), align, reserved (32 bytes).
    const std::size_t arm64Offset64 = 8 + 32 + 8, arm64Size64 = arm64Offset64 + 8;
    // The arm64 slice is the second entry, so its offset field is at 8 + 20 + 8 = 36 in the 32-bit
    // table and at 8 + 32 + 8 = 48 in the 64-bit one. The row on the unchosen slice patches the
    // first entry, at 16: a bad entry refuses the file even though arm64 would be picked.
    const struct {
        const char* name;
        bool is64;
        std::function<void(std::string&)> damage;
    } cases[] = {
        {"no archs", false, [](std::string& b) { set32(b, 4, 0, true); }},
        {"arch count huge", false, [](std::string& b) { set32(b, 4, 0xffffffff, true); }},
        {"slice beyond the file", false, [&](std::string& b) { set32(b, arm64Offset, fileSize, true); }},
        {"slice size beyond the file", false, [&](std::string& b) { set32(b, arm64Size, fileSize, true); }},
        {"unchosen slice beyond the file", false, [&](std::string& b) { set32(b, 8 + 8, fileSize + 1, true); }},
        {"offset + size past 32 bits", false, [&](std::string& b) {
             // The sum is 0x100000010, far beyond the file, but cut to 32 bits it would be 0x10
             // and seem to fit.
             set32(b, arm64Offset, 0xfffffff0, true);
             set32(b, arm64Size, 0x20, true);
         }},
        {"offset + size wrapping 64 bits", true, [&](std::string& b) {
             // This offset is 0xfffffffffffffff0, so adding 0x20 wraps to 0x10 even in 64 bits. A
             // wider type no longer helps, and the check has to avoid the addition.
             set64(b, arm64Offset64, ~std::uint64_t{0} - 15);
             set64(b, arm64Size64, 0x20);
         }},
        // A slice must be a thin image; fat files do not nest.
        {"slice pointing at the fat header", false, [&](std::string& b) {
             // Offset 0 with the full file size stays within bounds, so only the magic found at
             // the start of the slice can give this one away.
             set32(b, arm64Offset, 0, true);
             set32(b, arm64Size, fileSize, true);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = c.is64 ? fat64 : fat32;
        c.damage(bytes);
        EXPECT_EQ(entitlementsIn(bytes), std::nullopt);
    }
}

TEST(CodeSignature, CapsTheEntitlementsAtOneMebibyte) {
    const std::string atCap(1024 * 1024, 'x');
    // The payload alone is exactly 1048576 bytes, so the limit is inclusive and does not count the
    // blob's own header.
    EXPECT_EQ(entitlementsIn(buildMachO(Arch::arm64, true, atCap)), atCap);
    EXPECT_EQ(entitlementsIn(buildMachO(Arch::arm64, true, atCap + "x")), std::nullopt);
}

TEST(CodeSignature, ReadsLittleOfAHugeFile) {
    // A file that claims a terabyte and reads as zeros past the image: sizes
    // that fit such a file must still not make the reader fetch them. A large
    // signature is normal (its code directory grows with the executable) and
    // is read through; oversized parts that would have to be read are refused.
    const std::string xml = groupsXml("group.huge");
    const MachOImage pristine = buildMachOImage(Arch::arm64, true, xml);
    const std::size_t signatureCommand = pristine.layout.signatureCommand;
    const std::size_t superBlob = pristine.layout.superBlob;
    const std::size_t entitlements = pristine.layout.entitlementsBlob;
    constexpr std::uint64_t hugeFile = std::uint64_t{1} << 40;

    const struct {
        const char* name;
        std::function<void(std::string&)> damage;
        std::optional<std::string> expected;
    } cases[] = {
        {"signature of 256 MiB", [&](std::string& b) {
             // The two lengths are raised together, because a SuperBlob longer than datasize would
             // be refused for that reason already.
             set32(b, signatureCommand + 12, 0x10000000, false);
             set32(b, superBlob + 4, 0x10000000, true);
         }, xml},
        {"load commands of 256 MiB", [](std::string& b) { set32(b, sizeofcmdsField, 0x10000000, false); },
         std::nullopt},
        {"a million slots", [&](std::string& b) {
             // A million slots need 0x100000 * 8 bytes, or 8 MiB, and the 16 MiB signature has
             // room for them. The refusal must come from a limit on the index itself.
             set32(b, signatureCommand + 12, 0x01000000, false);
             set32(b, superBlob + 4, 0x01000000, true);
             set32(b, superBlob + 8, 0x100000, true);
         }, std::nullopt},
        {"entitlements of 3 MiB", [&](std::string& b) {
             // The 3 MiB blob fits in its 4 MiB SuperBlob, so only the cap on the entitlements'
             // size applies.
             set32(b, signatureCommand + 12, 0x00400000, false);
             set32(b, superBlob + 4, 0x00400000, true);
             set32(b, entitlements + 4, 0x00300000, true);
         }, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = pristine.bytes;
        c.damage(bytes);
        std::uint64_t requested = 0;
        const ReadAt zerosPastTheImage = [&](std::uint64_t offset, void* out, std::size_t length) {
            // Counted before anything is copied, so the total covers what the reader asks for in
            // this row, whether or not the image holds it.
            requested += length;
            auto* to = static_cast<char*>(out);
            for (std::size_t i = 0; i < length; ++i) to[i] = offset + i < bytes.size() ? bytes[offset + i] : '\0';
            // Reads do not fail here, so a refusal can only come from the reader's own checks.
            return true;
        };
        EXPECT_EQ(embeddedEntitlements(hugeFile, zerosPastTheImage), c.expected);
        // The bound covers all reads of one row together and also holds for the accepted signature
        // of 256 MiB, so its contents cannot have been fetched as a whole.
        EXPECT_LT(requested, 64u * 1024);
    }
}

TEST(CodeSignature, ReadFailuresAndExceptionsGiveNothing) {
    const std::string bytes = buildMachO(Arch::arm64, true, groupsXml("group.io"));
    EXPECT_EQ(embeddedEntitlements(bytes.size(), [](std::uint64_t, void*, std::size_t) { return false; }),
              std::nullopt);
    // Failing only the entitlements read, after the structure checked out.
    const ReadAt failLate = [&](std::uint64_t offset, void* out, std::size_t length) {
        // Works as long as the entitlements are longer than 100 bytes and the structure is read in
        // smaller pieces; a change to either would make this test check something else.
        if (length > 100) return false;
        return memoryFile(bytes)(offset, out, length);
    };
    EXPECT_EQ(embeddedEntitlements(bytes.size(), failLate), std::nullopt);
    // The return type is spelled out because a body that only throws would be deduced as void,
    // which does not fit ReadAt.
    const ReadAt throwing = [](std::uint64_t, void*, std::size_t) -> bool { throw std::runtime_error("I/O"); };
    // The exception has to be caught inside embeddedEntitlements() and turned into an empty
    // result; if it got out, this test would fail.
    EXPECT_EQ(embeddedEntitlements(bytes.size(), throwing), std::nullopt);
}

}  // namespace
}  // namespace skarbo

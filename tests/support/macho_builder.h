#pragma once
// Builders for Mach-O executables with an embedded code signature, for tests
// of the code-signature reader and of app-group discovery.
//
//   auto xml = appGroupEntitlements({"group.org.example.shared"});
//   auto bytes = buildFat({{Arch::x86_64, buildMachO(Arch::x86_64, true, xml)},
//                          {Arch::arm64, buildMachO(Arch::arm64, true, xml)}});
//   writeExecutable(bundle, "Example", bytes);
//
// The signature is structural only: a SuperBlob holding a dummy code
// directory (slot 0), a dummy requirements blob (slot 2), the entitlements
// (slot 5, when given) and a dummy CMS wrapper (slot 0x10000). Nothing in it
// would verify.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/fixtures.h"

namespace skarbo::testing {

// The CPU types a slice can be built for; the header's cputype follows.
enum class Arch { arm64, x86_64, i386, arm, ppc };

struct MachOOptions {
    // Emit LC_CODE_SIGNATURE and the signature it points to.
    bool codeSignature = true;
    // Write the Mach-O header and load commands big-endian (the byte-swapped
    // magic 0xcefaedfe / 0xcffaedfe). The signature is big-endian either way.
    bool bigEndian = false;
};

// Where the parts of a built image lie, as offsets from its start, for tests
// that damage one field. Offsets of parts that were not emitted are 0.
struct MachOLayout {
    std::size_t headerSize = 0;               // 28 or 32
    std::size_t signatureCommand = 0;         // LC_CODE_SIGNATURE: cmd, cmdsize, dataoff, datasize
    std::size_t superBlob = 0;                // magic, length, count, then {type, offset} pairs
    std::size_t entitlementsBlob = 0;         // magic 0xfade7171, length, XML
};

struct MachOImage {
    std::string bytes;
    MachOLayout layout;
};

// A thin Mach-O image: header, an LC_UUID, then LC_CODE_SIGNATURE (unless
// turned off) pointing at the signature, which ends the file. Without
// `entitlementsXml` the signature has no slot 5.
MachOImage buildMachOImage(Arch arch, bool is64, const std::optional<std::string>& entitlementsXml,
                           MachOOptions options = {});
std::string buildMachO(Arch arch, bool is64, const std::optional<std::string>& entitlementsXml,
                       MachOOptions options = {});

struct FatSlice {
    Arch arch;
    std::string bytes;
};

// A fat file of the slices in order, each aligned to 2^`alignLog2` bytes;
// `fat64` writes the 0xcafebabf header with 64-bit offsets and sizes.
std::string buildFat(const std::vector<FatSlice>& slices, bool fat64 = false, unsigned alignLog2 = 4);

// The entitlements key listing app groups.
inline constexpr char appGroupsEntitlement[] = "com.apple.security.application-groups";

// An XML entitlements property list of the given entries, e.g.
// entitlementsPlist({{appGroupsEntitlement, "not.an.array"}}).
std::string entitlementsPlist(const PlistDict& entitlements);
// An XML entitlements property list with `groups` as the app-groups array,
// next to the usual sandbox entitlement.
std::string appGroupEntitlements(const std::vector<std::string>& groups);

// Writes `bytes` to `bundlePath`/Contents/MacOS/`executableName`, creating
// the folders; returns the file's path.
std::string writeExecutable(const std::string& bundlePath, const std::string& executableName,
                            const std::string& bytes);

}  // namespace skarbo::testing

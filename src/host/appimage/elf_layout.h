#pragma once
// The ELF runtime at the front of an AppImage: which type of AppImage its
// identification bytes announce, and where the runtime ends, which is where
// a type 2 image's SquashFS begins.
#include <cstdint>
#include <optional>

#include "host/appimage/byte_source.h"

namespace skarbo::host {

// Not an AppImage; type 1 (an ISO 9660 image follows the runtime); type 2
// (a SquashFS image follows it).
enum class AppImageType { none, type1, type2 };

// The type the first bytes announce: the ELF magic, then 'A' 'I' and the
// type number at offset 8, in the identification bytes the ELF format
// leaves unused.
AppImageType appImageTypeOf(const ByteSource& source);

// The end of the ELF file at the front of `source`: the later of the end of
// its section header table and the ends of its program headers' segments
// (and of the tables themselves). Nothing when the header is not a 32- or
// 64-bit ELF header, or when any of these lies beyond the source or
// overflows.
std::optional<std::uint64_t> elfEnd(const ByteSource& source);

}  // namespace skarbo::host

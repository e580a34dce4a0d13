#pragma once
// The unit a kill cannot tear.
#include <cstddef>

namespace skarbo::host {

// A process killed while the kernel copies a write into a file stops it
// only between two pages, never inside one: bytes that lie within one
// block of this size (the page size of every system this program runs on)
// are either all written or not at all. A file kept up to date in place
// (writeInPlace) lays its slots out so that none crosses a block, and
// writeInPlace refuses a write that would.
inline constexpr std::size_t kBlockSize = 4096;

}  // namespace skarbo::host

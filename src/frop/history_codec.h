#pragma once
// The file form of a history entry, and the slotted form a run's journal
// keeps while the run goes on. Files written by any build must be readable
// by any other: the form is fixed to the byte.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "frop/history_entry.h"

namespace skarbo {

// The file form of an entry: pretty-printed JSON with the keys of every
// object sorted and absent optionals left out. The same entry always gives
// the same bytes. Throws host::Failure when a text is not valid UTF-8.
std::string encodeHistoryEntry(const FropHistoryEntry& entry);

// Reads the file form strictly: a missing required key, a value of the wrong
// type, an unknown outcome, kind or match, an id that is not a UUID or a
// malformed stamp rejects the whole entry. Null reads as absent; unknown keys
// are ignored. Never throws.
std::optional<FropHistoryEntry> decodeHistoryEntry(std::string_view bytes);

// The slotted form: the same JSON, with whitespace after the header and
// after each item, so that every item has a slot of one fixed size that
// lies within one block of host::kBlockSize and a change of one item can be written
// over its slot alone. Any reader reads it as the entry, ignoring the
// whitespace.
//
// A slot is rewritten in place, and a write cut short (a kill inside the
// write, a power cut) can leave it half old, half new, which may still be
// valid JSON that says something neither version said. So the slotted
// header carries kSlotChecksKey, and every item in a file with that key
// carries under kSlotCheckKey the check of its own fields (slotCheckOf): an
// item whose check does not match makes the whole file unreadable, until
// the copy aside of the write mends it. Files without the key (finished
// entries, and those of builds that kept no checks) read as before.
inline constexpr std::string_view kSlotChecksKey = "slotChecks";
inline constexpr int kSlotChecksVersion = 1;
inline constexpr std::string_view kSlotCheckKey = "slotCheck";

// The check of an item as a slot carries it: 16 lowercase hexadecimal digits.
std::string slotCheckOf(const FropHistoryEntry::Item& item);

struct SlottedHistoryFile {
    std::string bytes;
    std::size_t slotSize = 0;     // bytes per item, a power of two
    std::uint64_t firstSlot = 0;  // offset of the first item's slot
};

// The slotted form of `entry`, with slots sized for the largest text any of
// its items may still get; nothing when it has no items or no slot within a
// block could hold one of them. Throws as encodeHistoryEntry.
std::optional<SlottedHistoryFile> encodeSlottedHistoryEntry(const FropHistoryEntry& entry);

// Item `index` of `entry` as its slot of `slotSize` bytes holds it; nothing
// when the item has outgrown the slot. Throws as encodeHistoryEntry.
std::optional<std::string> encodeHistorySlot(const FropHistoryEntry& entry, std::size_t index, std::size_t slotSize);

}  // namespace skarbo

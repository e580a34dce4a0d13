#include "frop/history_codec.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <exception>
#include <limits>

#include <nlohmann/json.hpp>

#include "frop/history_reader.h"
#include "host/error/failure.h"
#include "host/fs/io.h"
#include "host/storage/block_size.h"

namespace skarbo {

using nlohmann::json;

namespace {

// Far beyond any entry this program writes (thousands of items fit in a few
// megabytes); keeps a hostile file from costing more than a bounded parse.
constexpr std::size_t kMaxEntryBytes = host::kDefaultReadCap;

// Every key of the entry but "items", the last in sorted order.
json headerObject(const FropHistoryEntry& entry) {
    json object = json::object();
    object["appName"] = entry.appName;
    if (entry.bundleIdentifier) object["bundleIdentifier"] = *entry.bundleIdentifier;
    object["date"] = entry.date;
    if (entry.format != AppFormat::bundle) object["format"] = storedString(entry.format);
    object["id"] = entry.id.toString();
    return object;
}

// The header of the slotted form: every item of a file that has this key
// must carry its slot check.
json slottedHeaderObject(const FropHistoryEntry& entry) {
    json object = headerObject(entry);
    object[std::string(kSlotChecksKey)] = kSlotChecksVersion;
    return object;
}

json stampObject(const FropHistoryEntry::Item& item) {
    json object = toJson(*item.trashStamp);
    if (item.trashBorn) object["born"] = *item.trashBorn;
    if (item.trashDeletionDate) object["deletionDate"] = *item.trashDeletionDate;
    return object;
}

json encodeItem(const FropHistoryEntry::Item& item) {
    // json objects keep their keys sorted, which is the file's key order.
    json object = json::object();
    if (item.errorMessage) object["errorMessage"] = *item.errorMessage;
    object["kind"] = storedString(item.kind);
    object["match"] = storedString(item.match);
    object["originalPath"] = item.originalPath;
    object["outcome"] = storedString(item.outcome);
    if (item.putBackDate) object["putBackDate"] = *item.putBackDate;
    if (item.puttingBack) object["puttingBack"] = true;
    if (item.trashInfoPath) object["trashInfoPath"] = *item.trashInfoPath;
    if (item.trashPath) object["trashPath"] = *item.trashPath;
    if (item.trashStamp) object["trashStamp"] = stampObject(item);
    return object;
}

// An item as its slot holds it: with its check, which tells a slot
// written whole from one a cut-short write left half old, half new.
json checkedItem(const FropHistoryEntry::Item& item) {
    json object = encodeItem(item);
    object[std::string(kSlotCheckKey)] = slotCheckOf(item);
    return object;
}

// The pretty-printed text of `value`; a name or path that is not UTF-8 is
// the only thing that can stop it, and JSON cannot carry one unchanged.
std::string dumped(const json& value, const std::string& appName) {
    try {
        return value.dump(2);
    } catch (const json::type_error&) {
        throw host::Failure({host::ErrorCode::system, EILSEQ,
                             "The history entry for “" + appName +
                                 "” could not be written: a name or path in it is not valid UTF-8."});
    }
}

// The slotted form: the header ends with the opening of "items" and is
// padded to a multiple of the slot size; each item is padded to one slot.
// Slot sizes are powers of two no larger than the block a write in place
// keeps to (host::kBlockSize), so every slot lies within one block.
constexpr std::size_t kSmallestSlot = 256;

std::string headerText(const FropHistoryEntry& entry) {
    std::string text = dumped(slottedHeaderObject(entry), entry.appName);
    text.resize(text.size() - 2);  // the closing "\n}"
    return text + ",\n  \"items\": [";
}

constexpr std::string_view kTrailer = "\n  ]\n}";

// Item `index` as it stands in its slot, indented as in the whole file.
std::string slotText(const FropHistoryEntry::Item& item, std::size_t index, const std::string& appName) {
    std::string text = index == 0 ? "\n    " : ",\n    ";
    // Strings never hold a raw line break in JSON: every one is the layout's.
    for (const char c : dumped(checkedItem(item), appName)) {
        text += c;
        if (c == '\n') text += "    ";
    }
    return text;
}

// `text` followed by whitespace up to `size` bytes: spaces, then a line break.
void appendPadded(std::string& out, std::string_view text, std::size_t size) {
    out += text;
    if (size > text.size()) {
        out.append(size - text.size() - 1, ' ');
        out += '\n';
    }
}

// The slot size for a run of `entry`: room for the largest text any of its
// items may still get: a location in the Trash and the name of its
// information file (a Trash folder in front of the item's own name, which
// the item's own path gives an idea of), its stamp there; or a failure
// message, which names the item and a reason. Larger than a block when no
// slot can be small enough.
std::size_t slotSizeFor(const FropHistoryEntry& entry) {
    using Item = FropHistoryEntry::Item;
    std::size_t largest = 0;
    for (const Item& item : entry.items) {
        const std::string room(item.originalPath.size() + 160, 'x');
        Item moved = item;
        moved.outcome = Item::Outcome::skipped;  // the longest stored string
        moved.trashPath = room;
        moved.trashInfoPath = room + ".trashinfo";
        moved.trashStamp = FileStamp{-1, ~std::uint64_t{0}, 0xffff, ~std::uint32_t{0}};
        moved.trashBorn = std::numeric_limits<std::int64_t>::min();
        moved.trashDeletionDate = std::string(32, 'x');
        moved.puttingBack = true;
        moved.putBackDate = -1.0e300;
        Item failed = item;
        failed.outcome = Item::Outcome::skipped;
        failed.errorMessage = std::string(item.originalPath.size() + 320, 'x');
        for (const Item* variant : std::array<const Item*, 3>{&item, &moved, &failed})
            largest = std::max(largest, slotText(*variant, 1, entry.appName).size());
        if (largest > host::kBlockSize) break;
    }
    std::size_t size = kSmallestSlot;
    while (size < largest) size *= 2;
    return size;
}

}  // namespace

std::string slotCheckOf(const FropHistoryEntry::Item& item) {
    // FNV-1a, 64 bits, over the item's compact form: the check must change
    // with any field, and it is kept as text so that any reader takes it.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : encodeItem(item).dump(-1, ' ', false, json::error_handler_t::replace)) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, hash >>= 4) text[static_cast<std::size_t>(i)] = digits[hash & 0xf];
    return text;
}

std::string encodeHistoryEntry(const FropHistoryEntry& entry) {
    json object = headerObject(entry);
    json items = json::array();
    for (const auto& item : entry.items) items.push_back(encodeItem(item));
    object["items"] = std::move(items);
    return dumped(object, entry.appName);
}

std::optional<FropHistoryEntry> decodeHistoryEntry(std::string_view bytes) {
    if (bytes.size() > kMaxEntryBytes) return std::nullopt;
    try {
        return readHistoryEntry(bytes);
    } catch (const std::exception&) {
        // The reader reports problems by returning false; this only catches
        // what a library corner (or memory exhaustion) might still raise.
        return std::nullopt;
    }
}

std::optional<SlottedHistoryFile> encodeSlottedHistoryEntry(const FropHistoryEntry& entry) {
    const std::size_t size = slotSizeFor(entry);
    if (entry.items.empty() || size > host::kBlockSize) return std::nullopt;
    const std::string header = headerText(entry);
    const std::size_t headerSize = (header.size() + size - 1) / size * size;
    SlottedHistoryFile file;
    file.slotSize = size;
    file.firstSlot = headerSize;
    file.bytes.reserve(headerSize + entry.items.size() * size + kTrailer.size());
    appendPadded(file.bytes, header, headerSize);
    for (std::size_t i = 0; i < entry.items.size(); ++i)
        appendPadded(file.bytes, slotText(entry.items[i], i, entry.appName), size);
    file.bytes += kTrailer;
    return file;
}

std::optional<std::string> encodeHistorySlot(const FropHistoryEntry& entry, std::size_t index, std::size_t slotSize) {
    const std::string text = slotText(entry.items.at(index), index, entry.appName);
    if (text.size() > slotSize) return std::nullopt;
    std::string slot;
    slot.reserve(slotSize);
    appendPadded(slot, text, slotSize);
    return slot;
}

}  // namespace skarbo

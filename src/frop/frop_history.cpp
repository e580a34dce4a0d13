#include "frop/frop_history.h"

#include "host/storage/atomic_file.h"
#include "host/system/environment.h"
#include "host/fs/listing.h"
#include "host/fs/paths.h"
#include "host/system/random.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

namespace skarbo {

using nlohmann::json;

namespace {

// Far beyond any entry this program writes (thousands of items fit in a few
// megabytes); keeps a hostile file from costing more than a bounded parse.
constexpr std::size_t kMaxEntryBytes = host::kDefaultReadCap;

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads an entry straight from the parser's events instead of building a
// document first: loading the history parses every file, and the document's
// allocations were most of that cost. It also keeps values under unknown
// keys, however deeply nested, from costing anything but a counter.
//
// Every value under a known key must be valid, so a file with a duplicate
// key is refused if any of its copies is; the last valid copy wins. Null is
// "absent": accepted for optional keys, refused for required ones.
class EntryReader {
public:
    using Item = FropHistoryEntry::Item;

    bool null() {
        if (skipping()) return true;
        switch (where_) {
        case Where::entry:
            if (field_ == Field::bundleIdentifier) entry_.bundleIdentifier.reset();
            return field_ == Field::bundleIdentifier || field_ == Field::unknown;
        case Where::item:
            if (field_ == Field::trashPath) item_.trashPath.reset();
            if (field_ == Field::errorMessage) item_.errorMessage.reset();
            if (field_ == Field::trashStamp) item_.trashStamp.reset();
            if (field_ == Field::trashInfoPath) item_.trashInfoPath.reset();
            if (field_ == Field::putBackDate) item_.putBackDate.reset();
            return field_ == Field::trashPath || field_ == Field::errorMessage || field_ == Field::trashStamp ||
                   field_ == Field::trashInfoPath || field_ == Field::putBackDate || field_ == Field::unknown;
        case Where::stamp: return stampValue(nullptr);
        default: return false;
        }
    }
    bool boolean(bool value) { return skipping() || (where_ == Where::stamp ? stampValue(value) : unknownField()); }
    bool number_integer(json::number_integer_t value) { return number(static_cast<double>(value), value); }
    bool number_unsigned(json::number_unsigned_t value) { return number(static_cast<double>(value), value); }
    bool number_float(json::number_float_t value, const std::string&) { return number(value, value); }
    bool binary(json::binary_t&) { return false; }  // not produced by the JSON parser

    bool string(std::string& value) {
        if (skipping()) return true;
        switch (where_) {
        case Where::entry:
            switch (field_) {
            case Field::appName: entry_.appName = value; haveAppName_ = true; return true;
            case Field::bundleIdentifier: entry_.bundleIdentifier = value; return true;
            case Field::id:
                if (auto id = Uuid::fromString(value)) {
                    entry_.id = *id;
                    haveId_ = true;
                    return true;
                }
                return false;
            default: return unknownField();
            }
        case Where::item:
            switch (field_) {
            case Field::originalPath: item_.originalPath = value; haveOriginalPath_ = true; return true;
            case Field::trashPath: item_.trashPath = value; return true;
            case Field::errorMessage: item_.errorMessage = value; return true;
            case Field::trashInfoPath: item_.trashInfoPath = value; return true;
            case Field::kind: return assign(item_.kind, kindFromStoredString(value), haveKind_);
            case Field::match: return assign(item_.match, matchFromStoredString(value), haveMatch_);
            case Field::outcome: return assign(item_.outcome, outcomeFromStoredString(value), haveOutcome_);
            default: return unknownField();
            }
        case Where::stamp: return stampValue(value);
        default: return false;
        }
    }

    bool key(std::string& name) {
        if (skipping()) return true;
        if (where_ == Where::stamp) {
            stampKey_ = name;
            return true;
        }
        field_ = fieldNamed(name);
        return true;
    }

    bool start_object(std::size_t) {
        if (skipping()) return skipDeeper();
        switch (where_) {
        case Where::start: where_ = Where::entry; return true;
        case Where::items:
            item_ = Item{};
            haveOriginalPath_ = haveKind_ = haveMatch_ = haveOutcome_ = false;
            where_ = Where::item;
            field_ = Field::unknown;
            return true;
        case Where::item:
            if (field_ == Field::trashStamp) {
                stamp_ = json::object();
                where_ = Where::stamp;
                return true;
            }
            return startUnknown();
        case Where::stamp: return stampContainer();
        default: return startUnknown();
        }
    }

    bool end_object() {
        if (skipping()) return skipShallower();
        switch (where_) {
        case Where::entry:
            where_ = Where::done;
            return haveId_ && haveAppName_ && haveDate_ && haveItems_;
        case Where::item:
            if (!haveOriginalPath_ || !haveKind_ || !haveMatch_ || !haveOutcome_) return false;
            entry_.items.push_back(std::move(item_));
            where_ = Where::items;
            return true;
        case Where::stamp:
            item_.trashStamp = fileStampFromJson(stamp_);
            where_ = Where::item;
            return item_.trashStamp.has_value();
        default: return false;
        }
    }

    bool start_array(std::size_t) {
        if (skipping()) return skipDeeper();
        if (where_ == Where::entry && field_ == Field::items) {
            entry_.items.clear();  // a repeated key replaces the earlier list
            haveItems_ = true;
            where_ = Where::items;
            return true;
        }
        if (where_ == Where::stamp) return stampContainer();
        return startUnknown();
    }

    bool end_array() {
        if (skipping()) return skipShallower();
        if (where_ != Where::items) return false;
        // A loaded history holds every entry at once: the list's spare
        // capacity (three of eight places for five items) would be a third
        // of its memory.
        entry_.items.shrink_to_fit();
        where_ = Where::entry;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    std::optional<FropHistoryEntry> result() {
        if (where_ != Where::done) return std::nullopt;
        return std::move(entry_);
    }

private:
    enum class Where { start, entry, items, item, stamp, done };
    enum class Field {
        unknown, appName, bundleIdentifier, date, id, items,
        errorMessage, kind, match, originalPath, outcome, trashPath, trashStamp, trashInfoPath, putBackDate,
    };

    Field fieldNamed(std::string_view name) const {
        static constexpr std::pair<std::string_view, Field> entryFields[] = {
            {"appName", Field::appName}, {"bundleIdentifier", Field::bundleIdentifier},
            {"date", Field::date},       {"id", Field::id},
            {"items", Field::items},
        };
        static constexpr std::pair<std::string_view, Field> itemFields[] = {
            {"errorMessage", Field::errorMessage}, {"kind", Field::kind},
            {"match", Field::match},               {"originalPath", Field::originalPath},
            {"outcome", Field::outcome},           {"trashPath", Field::trashPath},
            {"trashStamp", Field::trashStamp},     {"trashInfoPath", Field::trashInfoPath},
            {"putBackDate", Field::putBackDate},
        };
        if (where_ == Where::entry) {
            for (const auto& [text, field] : entryFields)
                if (text == name) return field;
        } else if (where_ == Where::item) {
            for (const auto& [text, field] : itemFields)
                if (text == name) return field;
        }
        return Field::unknown;
    }

    template <typename T>
    static bool assign(T& out, std::optional<T> value, bool& have) {
        if (!value) return false;
        out = *value;
        have = true;
        return true;
    }

    template <typename Value>
    bool number(double asDouble, Value exact) {
        if (skipping()) return true;
        if (where_ == Where::stamp) return stampValue(exact);
        if (where_ == Where::entry && field_ == Field::date) {
            // A parser may turn an out-of-range number such as 1e400 into
            // infinity, which has no JSON form to write back.
            if (!std::isfinite(asDouble)) return false;
            entry_.date = asDouble;
            haveDate_ = true;
            return true;
        }
        if (where_ == Where::item && field_ == Field::putBackDate) {
            if (!std::isfinite(asDouble)) return false;
            item_.putBackDate = asDouble;
            return true;
        }
        return unknownField();
    }

    // A scalar where no known key expects one: fine under an unknown key,
    // a wrong type under a known key or as an element of "items".
    bool unknownField() const { return (where_ == Where::entry || where_ == Where::item) && field_ == Field::unknown; }

    // A container under a key: skipped whole when the key is unknown.
    bool startUnknown() {
        if (!unknownField()) return false;
        skipDepth_ = 1;
        return true;
    }

    // The stamp's reader decides about its own keys; only its four fields
    // are kept, and a container is never a valid value for one of them.
    template <typename Value>
    bool stampValue(Value value) {
        if (isStampField(stampKey_)) stamp_[stampKey_] = value;
        return true;
    }
    bool stampContainer() {
        if (isStampField(stampKey_)) return false;
        skipDepth_ = 1;
        return true;
    }
    static bool isStampField(std::string_view name) {
        return name == "device" || name == "inode" || name == "kind" || name == "flags";
    }

    bool skipping() const { return skipDepth_ > 0; }
    bool skipDeeper() {
        ++skipDepth_;
        return true;
    }
    bool skipShallower() {
        --skipDepth_;
        return true;
    }

    Where where_ = Where::start;
    Field field_ = Field::unknown;
    std::size_t skipDepth_ = 0;

    FropHistoryEntry entry_;
    bool haveId_ = false, haveAppName_ = false, haveDate_ = false, haveItems_ = false;
    Item item_;
    bool haveOriginalPath_ = false, haveKind_ = false, haveMatch_ = false, haveOutcome_ = false;
    json stamp_;
    std::string stampKey_;
};

json encodeItem(const FropHistoryEntry::Item& item) {
    // json objects keep their keys sorted, which is the file's key order.
    json object = json::object();
    if (item.errorMessage) object["errorMessage"] = *item.errorMessage;
    object["kind"] = storedString(item.kind);
    object["match"] = storedString(item.match);
    object["originalPath"] = item.originalPath;
    object["outcome"] = storedString(item.outcome);
    if (item.putBackDate) object["putBackDate"] = *item.putBackDate;
    if (item.trashInfoPath) object["trashInfoPath"] = *item.trashInfoPath;
    if (item.trashPath) object["trashPath"] = *item.trashPath;
    if (item.trashStamp) object["trashStamp"] = toJson(*item.trashStamp);
    return object;
}

// The pretty-printed text of `value`; a name or path that is not UTF-8 is
// the only thing that can stop it, and JSON cannot carry one unchanged.
std::string dumped(const json& value, const std::string& appName) {
    try {
        return value.dump(2);
    } catch (const json::type_error&) {
        throw host::FileError("The history entry for “" + appName +
                                  "” could not be written: a name or path in it is not valid UTF-8.",
                              EILSEQ);
    }
}

// The slotted form of an entry kept by a run's journal (see Journal): the
// header ends with the opening of "items" (the last key in sorted order)
// and is padded to a multiple of the slot size; each item is padded to one
// slot. Slot sizes are powers of two, so every slot lies within one block.
constexpr std::size_t kBlockSize = 4096;
constexpr std::size_t kSmallestSlot = 256;

std::string headerText(const FropHistoryEntry& entry) {
    json object = json::object();
    object["appName"] = entry.appName;
    if (entry.bundleIdentifier) object["bundleIdentifier"] = *entry.bundleIdentifier;
    object["date"] = entry.date;
    object["id"] = entry.id.toString();
    std::string text = dumped(object, entry.appName);
    text.resize(text.size() - 2);  // the closing "\n}"
    return text + ",\n  \"items\": [";
}

constexpr std::string_view kTrailer = "\n  ]\n}";

// Item `index` as it stands in its slot, indented as in the whole file.
std::string slotText(const FropHistoryEntry::Item& item, std::size_t index, const std::string& appName) {
    std::string text = index == 0 ? "\n    " : ",\n    ";
    // Strings never hold a raw line break in JSON: every one is the layout's.
    for (const char c : dumped(encodeItem(item), appName)) {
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
        Item failed = item;
        failed.outcome = Item::Outcome::skipped;
        failed.errorMessage = std::string(item.originalPath.size() + 320, 'x');
        for (const Item* variant : std::array<const Item*, 3>{&item, &moved, &failed})
            largest = std::max(largest, slotText(*variant, 1, entry.appName).size());
        if (largest > kBlockSize) break;
    }
    std::size_t size = kSmallestSlot;
    while (size < largest) size *= 2;
    return size;
}

}  // namespace

Uuid Uuid::random() {
    Uuid uuid;
    const auto bytes = host::randomBytes(uuid.bytes.size());
    std::copy(bytes.begin(), bytes.end(), uuid.bytes.begin());
    uuid.bytes[6] = static_cast<std::uint8_t>((uuid.bytes[6] & 0x0f) | 0x40);  // version 4
    uuid.bytes[8] = static_cast<std::uint8_t>((uuid.bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    return uuid;
}

std::optional<Uuid> Uuid::fromString(std::string_view text) {
    if (text.size() != 36) return std::nullopt;
    Uuid uuid;
    std::size_t next = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != '-') return std::nullopt;
            ++i;
            continue;
        }
        const int high = hexValue(text[i]);
        const int low = hexValue(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        uuid.bytes[next++] = static_cast<std::uint8_t>(high << 4 | low);
        i += 2;
    }
    return uuid;
}

std::string Uuid::toString() const {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0xf];
    }
    return text;
}

double secondsSinceReferenceDateNow() {
    const std::chrono::duration<double> sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return sinceEpoch.count() - kReferenceDateOffset;
}

FropHistoryEntry::FropHistoryEntry(const InstalledApp& app, const std::vector<ReviewItem>& reviewItems)
    : id(Uuid::random()), date(secondsSinceReferenceDateNow()), appName(app.name), bundleIdentifier(app.bundleIdentifier) {
    items.reserve(reviewItems.size());
    for (const ReviewItem& reviewed : reviewItems) {
        Item item;
        item.originalPath = reviewed.url;
        item.kind = reviewed.kind;
        item.match = reviewed.match;
        items.push_back(std::move(item));
    }
}

std::string_view storedString(FropHistoryEntry::Item::Outcome outcome) {
    using Outcome = FropHistoryEntry::Item::Outcome;
    switch (outcome) {
    case Outcome::queued: return "queued";
    case Outcome::moving: return "moving";
    case Outcome::moved: return "moved";
    case Outcome::failed: return "failed";
    case Outcome::skipped: return "skipped";
    }
    return "queued";
}

std::optional<FropHistoryEntry::Item::Outcome> outcomeFromStoredString(std::string_view s) {
    using Outcome = FropHistoryEntry::Item::Outcome;
    for (Outcome outcome : {Outcome::queued, Outcome::moving, Outcome::moved, Outcome::failed, Outcome::skipped})
        if (storedString(outcome) == s) return outcome;
    return std::nullopt;
}

std::string encodeHistoryEntry(const FropHistoryEntry& entry) {
    json object = json::object();
    object["appName"] = entry.appName;
    if (entry.bundleIdentifier) object["bundleIdentifier"] = *entry.bundleIdentifier;
    object["date"] = entry.date;
    object["id"] = entry.id.toString();
    json items = json::array();
    for (const auto& item : entry.items) items.push_back(encodeItem(item));
    object["items"] = std::move(items);
    return dumped(object, entry.appName);
}

std::optional<FropHistoryEntry> decodeHistoryEntry(std::string_view bytes) {
    if (bytes.size() > kMaxEntryBytes) return std::nullopt;
    try {
        EntryReader reader;
        if (!json::sax_parse(bytes.begin(), bytes.end(), &reader)) return std::nullopt;
        return reader.result();
    } catch (const std::exception&) {
        // The reader reports problems by returning false; this only catches
        // what a library corner (or memory exhaustion) might still raise.
        return std::nullopt;
    }
}

FropHistory::Hooks FropHistory::Hooks::failingSave(int n, std::string message) {
    Hooks hooks;
    // Shared so that copies of the store (it is passed by value) count together.
    auto count = std::make_shared<int>(0);
    hooks.saveFault = [count, n, message = std::move(message)](const FropHistoryEntry&) -> std::optional<std::string> {
        if (++*count == n) return message;
        return std::nullopt;
    };
    return hooks;
}

FropHistory::FropHistory() : directory(defaultDirectory()) {}

FropHistory::FropHistory(std::string folder, Hooks testHooks) : directory(std::move(folder)), hooks(std::move(testHooks)) {}

std::string FropHistory::defaultDirectory() {
    // Without a home folder there is no history folder: an empty path, which
    // load() refuses, rather than one under "/" or the working folder.
    const std::string home = host::homeFolder();
    if (home.empty()) return {};
    return home + "/Library/Application Support/" + std::string(kOwnIdentifier) + "/History";
}

void FropHistory::save(const FropHistoryEntry& entry) const { Journal(*this).save(entry); }

// The file of the entry a run is writing, while it is slotted.
struct FropHistory::Journal::Slots {
    Uuid id;
    std::size_t count = 0;      // items
    std::size_t size = 0;       // bytes per slot
    std::uint64_t first = 0;    // offset of the first slot
    host::UniqueFd file;        // the file itself, open for writing in place
    host::AsideFile aside;      // where its writes in place are copied first
};

FropHistory::Journal::Journal(const FropHistory& history) : history_(&history) {}
FropHistory::Journal::Journal(Journal&&) noexcept = default;
FropHistory::Journal& FropHistory::Journal::operator=(Journal&&) noexcept = default;
FropHistory::Journal::~Journal() {
    // A run stopped without finish() (a failed save) leaves no change unflushed.
    if (slots_) host::flushData(slots_->file.get());
}

namespace {

std::string fileNameOf(const FropHistoryEntry& entry) { return entry.id.toString() + ".json"; }

template <typename Save>
std::optional<std::string> reporting(Save&& save) {
    try {
        save();
        return std::nullopt;
    } catch (const std::exception& error) {
        return std::string(error.what());
    } catch (...) {
        return std::string("The history could not be written.");
    }
}

}  // namespace

void FropHistory::Journal::openFolder() {
    if (folder_) return;
    folder_.emplace(host::createAndOpenFolder(history_->directory, 0700));
    // Only the temporary form of an entry's own file name is ours to remove.
    // A copy aside of a write in place mends its entry when a power cut tore
    // that write, which leaves a file that no longer reads.
    host::removeStaleTemporaryFiles(
        *folder_,
        [](std::string_view name) {
            return name.size() == 36 + 5 && name.ends_with(".json") && Uuid::fromString(name.substr(0, 36)).has_value();
        },
        [](std::string_view bytes) { return !decodeHistoryEntry(bytes).has_value(); });
}

void FropHistory::Journal::save(const FropHistoryEntry& entry) {
    const FropHistory& history = *history_;
    if (history.hooks.saveFault)
        if (auto message = history.hooks.saveFault(entry)) throw host::FileError(*message, 0);
    openFolder();
    const std::string bytes = encodeHistoryEntry(entry);
    slots_.reset();
    host::writeFileAtomically(*folder_, fileNameOf(entry), bytes, history.hooks.writeFault);
    if (history.hooks.afterSave) history.hooks.afterSave(entry);
}

std::optional<std::string> FropHistory::Journal::trySave(const FropHistoryEntry& entry) {
    return reporting([&] { save(entry); });
}

void FropHistory::Journal::writeSlotted(const FropHistoryEntry& entry) {
    slots_.reset();
    const std::size_t size = slotSizeFor(entry);
    if (entry.items.empty() || size > kBlockSize) {
        // No slot fits in a block: this run's saves write the whole file.
        host::writeFileAtomically(*folder_, fileNameOf(entry), encodeHistoryEntry(entry), history_->hooks.writeFault);
        return;
    }
    const std::string header = headerText(entry);
    const std::size_t headerSize = (header.size() + size - 1) / size * size;
    std::string bytes;
    bytes.reserve(headerSize + entry.items.size() * size + kTrailer.size());
    appendPadded(bytes, header, headerSize);
    for (std::size_t i = 0; i < entry.items.size(); ++i)
        appendPadded(bytes, slotText(entry.items[i], i, entry.appName), size);
    bytes += kTrailer;

    auto slots = std::make_unique<Slots>();
    host::writeFileAtomically(*folder_, fileNameOf(entry), bytes, history_->hooks.writeFault, &slots->file);
    slots->id = entry.id;
    slots->count = entry.items.size();
    slots->size = size;
    slots->first = headerSize;
    slots_ = std::move(slots);
}

void FropHistory::Journal::saveItems(const FropHistoryEntry& entry, std::size_t first, std::size_t count,
                                     bool flushLater) {
    const FropHistory& history = *history_;
    if (history.hooks.saveFault)
        if (auto message = history.hooks.saveFault(entry)) throw host::FileError(*message, 0);
    openFolder();
    const bool inPlace = slots_ && slots_->id == entry.id && slots_->count == entry.items.size() && count == 1 &&
                         first < entry.items.size();
    std::string text;
    if (inPlace) text = slotText(entry.items[first], first, entry.appName);
    if (inPlace && text.size() <= slots_->size) {
        std::string slot;
        slot.reserve(slots_->size);
        appendPadded(slot, text, slots_->size);
        try {
            // A write in place flushes every change of the file before it.
            host::writeInPlace(*folder_, fileNameOf(entry), slots_->file.get(), slots_->first + first * slots_->size,
                               slot, slots_->aside, history.hooks.writeFault, !flushLater);
        } catch (...) {
            slots_.reset();  // what the slot holds now is not known
            throw;
        }
    } else {
        // The first save, several items at once (the rest of a run skipped),
        // or an item grown out of its slot (a long message): the whole file,
        // with slots sized anew.
        writeSlotted(entry);
    }
    if (history.hooks.afterSave) history.hooks.afterSave(entry);
}

std::optional<std::string> FropHistory::Journal::trySaveItems(const FropHistoryEntry& entry, std::size_t first,
                                                              std::size_t count, bool flushLater) {
    return reporting([&] { saveItems(entry, first, count, flushLater); });
}

std::optional<std::string> FropHistory::Journal::finish(const FropHistoryEntry& entry) {
    if (!slots_) return std::nullopt;
    // Should the rewrite fail, the slotted file is what stays: on the disk.
    host::flushData(slots_->file.get());
    slots_.reset();
    return reporting([&] {
        host::writeFileAtomically(*folder_, fileNameOf(entry), encodeHistoryEntry(entry), history_->hooks.writeFault);
    });
}

FropHistory::Snapshot FropHistory::load() const {
    Snapshot snapshot;
    if (directory.empty()) throw host::FileError(host::missingHomeFolderMessage(), ENOENT);
    // Hidden names are skipped by the listing: that is also what keeps a
    // temporary file left by an interrupted save from being read. Only the
    // names are needed: whatever is not a readable regular file fails its
    // read and counts as unreadable.
    const host::FolderListing listing = host::listFolder(directory, host::EntryProperties::skipped);
    // Only a folder that is not there is an empty history. One that cannot be
    // listed (a file in its place, a loop of links, no access) may hold
    // entries: saying "no frops" then would be a lie.
    if (listing.missing()) return snapshot;
    if (!listing.ok())
        throw host::FileError("Could not read the history folder “" + directory + "”: " +
                                  std::generic_category().message(listing.error),
                              listing.error);

    snapshot.entries.reserve(listing.entries.size());
    for (const host::FolderEntry& file : listing.entries) {
        if (host::pathExtension(file.name) != "json") continue;  // case-sensitive: ".JSON" is not ours
        std::string bytes;
        try {
            bytes = host::readWholeFile(file.path);
        } catch (const host::FileError&) {
            ++snapshot.unreadableCount;
            continue;
        }
        auto entry = decodeHistoryEntry(bytes);
        if (!entry) {
            ++snapshot.unreadableCount;
            continue;
        }
        snapshot.entries.push_back(std::move(*entry));
    }
    std::stable_sort(snapshot.entries.begin(), snapshot.entries.end(),
                     [](const FropHistoryEntry& a, const FropHistoryEntry& b) { return a.date > b.date; });
    return snapshot;
}

}  // namespace skarbo

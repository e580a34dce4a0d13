/*
 * Keeps a journal of frops as JSON files, one per entry and named after its id. Saving runs an
 * entry through encodeHistoryEntry into an atomic write, so repeated saves of the same entry
 * replace one file as its outcomes progress. Loading goes the other way: it lists the folder,
 * reads the .json files, bounds their size and nesting, parses them and checks the fields.
 * Decoding is all or nothing per entry, and a file that fails is counted rather than returned.
 * Encoder and decoder must agree on key names and stored strings, or entries already on disk stop
 * loading.
 */
#include "trash/frop_history.h"

#include "host/atomic_file.h"
#include "host/environment.h"
#include "host/listing.h"
#include "host/paths.h"
#include "host/random.h"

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
// An entry nests four levels deep (entry, items, item, stamp). The limit
// leaves room for keys a later version may add while keeping the parser's
// memory proportional to something sane on inputs like "[[[[...".
constexpr int kMaxNesting = 64;

// Gives 0 to 15 for a hex digit in either case ('b' gives 11), and -1 for anything else, which
// callers must test before shifting.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Scans the raw bytes once, without recursion or allocation, so the depth is known before the
// parser builds anything. With a limit of 64, the 65th unclosed bracket fails. Only depth is
// judged: mismatched or missing brackets pass here and are left to the parser.
bool nestingWithin(std::string_view bytes, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        // Brackets inside a string are text, so a path such as "/a[[[" must not add to the depth.
        if (inString) {
            if (c == '\\')
                ++i;  // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// The member `key` of an object, or null when it is missing or JSON null:
// both read as absent.
const json* member(const json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return nullptr;
    return &*found;
}

// The returned pointer borrows from `object` and is valid only while that JSON value lives. Null
// covers a missing key, JSON null and a wrong type alike; an empty string counts as present.
const std::string* requiredString(const json& object, const char* key) {
    const json* value = member(object, key);
    return value && value->is_string() ? value->get_ptr<const std::string*>() : nullptr;
}

// False when the key holds something other than a string or null.
bool optionalString(const json& object, const char* key, std::optional<std::string>& out) {
    // An absent key succeeds and leaves `out` untouched, so false always means a malformed file
    // rather than a missing value.
    const json* value = member(object, key);
    if (!value) return true;
    if (!value->is_string()) return false;
    out = value->get<std::string>();
    return true;
}

// Rejects the item if a required key is absent or a stored kind, match or outcome is unknown.
// Unrecognised extra keys are ignored.
std::optional<FropHistoryEntry::Item> decodeItem(const json& object) {
    if (!object.is_object()) return std::nullopt;
    FropHistoryEntry::Item item;

    const std::string* path = requiredString(object, "originalPath");
    const std::string* kindText = requiredString(object, "kind");
    const std::string* matchText = requiredString(object, "match");
    const std::string* outcomeText = requiredString(object, "outcome");
    if (!path || !kindText || !matchText || !outcomeText) return std::nullopt;
    const auto kind = kindFromStoredString(*kindText);
    const auto match = matchFromStoredString(*matchText);
    const auto outcome = outcomeFromStoredString(*outcomeText);
    if (!kind || !match || !outcome) return std::nullopt;
    item.originalPath = *path;
    item.kind = *kind;
    item.match = *match;
    item.outcome = *outcome;

    if (!optionalString(object, "trashPath", item.trashPath)) return std::nullopt;
    if (!optionalString(object, "errorMessage", item.errorMessage)) return std::nullopt;
    // A missing stamp is fine, but one that is present and cannot be decoded rejects the item
    // instead of being dropped silently.
    if (const json* stamp = member(object, "trashStamp")) {
        if (!stamp->is_object()) return std::nullopt;
        item.trashStamp = fileStampFromJson(*stamp);
        if (!item.trashStamp) return std::nullopt;
    }
    return item;
}

// Builds an entry only when every required field is valid; an empty items array is accepted. The
// finite date matters beyond this function, since load sorts by it and a NaN would break the
// ordering std::stable_sort requires.
std::optional<FropHistoryEntry> decodeEntry(const json& object) {
    if (!object.is_object()) return std::nullopt;
    FropHistoryEntry entry;

    const std::string* idText = requiredString(object, "id");
    const std::string* appName = requiredString(object, "appName");
    const json* date = member(object, "date");
    const json* items = member(object, "items");
    if (!idText || !appName || !date || !date->is_number() || !items || !items->is_array()) return std::nullopt;
    const auto id = Uuid::fromString(*idText);
    // A parser may turn an out-of-range number such as 1e400 into infinity,
    // which has no JSON form to write back.
    const double seconds = date->get<double>();
    if (!id || !std::isfinite(seconds)) return std::nullopt;
    entry.id = *id;
    entry.date = seconds;
    entry.appName = *appName;
    if (!optionalString(object, "bundleIdentifier", entry.bundleIdentifier)) return std::nullopt;

    entry.items.reserve(items->size());
    for (const json& element : *items) {
        auto item = decodeItem(element);
        // One bad item rejects the whole entry, so a caller never sees a journal with items
        // quietly left out.
        if (!item) return std::nullopt;
        entry.items.push_back(std::move(*item));
    }
    return entry;
}

json encodeItem(const FropHistoryEntry::Item& item) {
    // json objects keep their keys sorted, which is the file's key order.
    json object = json::object();
    // Empty optionals leave their key out instead of writing null; decodeItem reads a missing key
    // back as empty, so the round trip holds.
    if (item.errorMessage) object["errorMessage"] = *item.errorMessage;
    object["kind"] = storedString(item.kind);
    object["match"] = storedString(item.match);
    object["originalPath"] = item.originalPath;
    object["outcome"] = storedString(item.outcome);
    if (item.trashPath) object["trashPath"] = *item.trashPath;
    if (item.trashStamp) object["trashStamp"] = toJson(*item.trashStamp);
    return object;
}

}  // namespace

Uuid Uuid::random() {
    Uuid uuid;
    const auto bytes = host::randomBytes(uuid.bytes.size());
    std::copy(bytes.begin(), bytes.end(), uuid.bytes.begin());
    // The masks keep the remaining random bits: 0xAB in byte 6 becomes 0x4B, and 0xFF in byte 8
    // becomes 0xBF.
    uuid.bytes[6] = static_cast<std::uint8_t>((uuid.bytes[6] & 0x0f) | 0x40);  // version 4
    uuid.bytes[8] = static_cast<std::uint8_t>((uuid.bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    return uuid;
}

// Accepts only the 36-character form with hyphens at 8, 13, 18 and 23, in either letter case. No
// version or variant bits are checked.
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
        // Reading i + 1 stays in bounds: each run between hyphens has an even length (8, 4, 4, 4,
        // 12), so a pair never straddles a hyphen or passes index 35.
        const int low = hexValue(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        uuid.bytes[next++] = static_cast<std::uint8_t>(high << 4 | low);
        i += 2;
    }
    return uuid;
}

// Writes uppercase digits, with hyphens before bytes 4, 6, 8 and 10. save builds the file name
// from this text, so changing the letter case would change the names of existing entries' files.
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
    // The system clock counts from the Unix epoch; subtracting the offset moves the zero point to
    // the reference date that stored dates use.
    return sinceEpoch.count() - kReferenceDateOffset;
}

// Items are created in the order of `reviewItems`, one for each. AppTrash::move depends on this
// when it updates entry.items[i] for the i-th item it moves.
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

// These words are the file format: renaming one makes files that already contain it undecodable.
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
    // Searching through storedString keeps the two directions in step, but a new outcome must also
    // be added to this list, or entries holding it are rejected on load.
    for (Outcome outcome : {Outcome::queued, Outcome::moving, Outcome::moved, Outcome::failed, Outcome::skipped})
        if (storedString(outcome) == s) return outcome;
    return std::nullopt;
}

// Produces JSON indented by two spaces. Throws host::FileError when a string is not valid UTF-8,
// so save fails before it writes the file.
std::string encodeHistoryEntry(const FropHistoryEntry& entry) {
    json object = json::object();
    object["appName"] = entry.appName;
    if (entry.bundleIdentifier) object["bundleIdentifier"] = *entry.bundleIdentifier;
    object["date"] = entry.date;
    object["id"] = entry.id.toString();
    json items = json::array();
    for (const auto& item : entry.items) items.push_back(encodeItem(item));
    object["items"] = std::move(items);
    try {
        return object.dump(2);
    } catch (const json::type_error&) {
        // The only type error dump raises: a name or path that is not UTF-8,
        // which JSON cannot carry without changing it.
        throw host::FileError("The history entry for “" + entry.appName +
                                  "” could not be written: a name or path in it is not valid UTF-8.",
                              EILSEQ);
    }
}

std::optional<FropHistoryEntry> decodeHistoryEntry(std::string_view bytes) {
    // Both limits are checked before parsing, the cheap size test first so that the nesting scan
    // is bounded too.
    if (bytes.size() > kMaxEntryBytes || !nestingWithin(bytes, kMaxNesting)) return std::nullopt;
    try {
        const json document = json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false);
        // With exceptions off, a syntax error yields a discarded value instead of a throw.
        if (document.is_discarded()) return std::nullopt;
        return decodeEntry(document);
    } catch (const std::exception&) {
        // Conversions above check types first; this only catches what a
        // library corner (or memory exhaustion) might still raise.
        return std::nullopt;
    }
}

// Makes only the n-th save fail, counting from 1: with n = 2 the first save succeeds, the second
// reports `message` and the third succeeds again.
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
    return host::homeFolder() + "/Library/Application Support/" + std::string(kOwnIdentifier) + "/History";
}

// Throws on failure; AppTrash::move turns that into a history error. The fault hook runs before
// the disk is touched, and encoding finishes before the write begins, so an entry that cannot be
// encoded leaves its earlier file as it was. afterSave runs only once the write has returned.
void FropHistory::save(const FropHistoryEntry& entry) const {
    if (hooks.saveFault)
        if (auto message = hooks.saveFault(entry)) throw host::FileError(*message, 0);
    host::createFolders(directory, 0700);
    const std::string bytes = encodeHistoryEntry(entry);
    host::writeFileAtomically(directory, entry.id.toString() + ".json", bytes);
    if (hooks.afterSave) hooks.afterSave(entry);
}

// A missing folder means no history yet and gives an empty snapshot, while a folder that cannot be
// listed throws. Trouble with a single file only raises unreadableCount, so the other entries
// still load.
FropHistory::Snapshot FropHistory::load() const {
    Snapshot snapshot;
    // Hidden names are skipped by the listing: that is also what keeps a
    // temporary file left by an interrupted save from being read.
    const host::FolderListing listing = host::listFolder(directory);
    if (listing.missing()) return snapshot;
    if (!listing.ok())
        throw host::FileError("Could not read the history folder “" + directory + "”: " +
                                  std::generic_category().message(listing.error),
                              listing.error);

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
    // Newest first; entries with equal dates keep the order of the listing.
    std::stable_sort(snapshot.entries.begin(), snapshot.entries.end(),
                     [](const FropHistoryEntry& a, const FropHistoryEntry& b) { return a.date > b.date; });
    return snapshot;
}

}  // namespace skarbo

#pragma once
// The history store: one JSON file per frop in the user's history folder,
// written before anything moves and rewritten after every change of an
// item's outcome, so an interrupted run can still be read afterwards. Files
// written by any build must be readable by any other: the format is fixed.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/records.h"
#include "host/storage/atomic_file.h"

namespace skarbo {

// A random (version 4) UUID. Its text form is the canonical one with
// upper-case digits, 8-4-4-4-12.
struct Uuid {
    std::array<std::uint8_t, 16> bytes{};

    static Uuid random();
    // The 8-4-4-4-12 hexadecimal form, either letter case; nothing otherwise.
    static std::optional<Uuid> fromString(std::string_view text);
    std::string toString() const;

    friend bool operator==(const Uuid&, const Uuid&) = default;
};

// Seconds between the Unix epoch and 2001-01-01 00:00:00 UTC, the time base of
// the history files.
inline constexpr double kReferenceDateOffset = 978307200.0;

// The current time in seconds since 2001-01-01 00:00:00 UTC.
double secondsSinceReferenceDateNow();

struct FropHistoryEntry {
    struct Item {
        enum class Outcome { queued, moving, moved, failed, skipped };

        std::string originalPath;
        ReviewItem::Kind kind = ReviewItem::Kind::application;
        ReviewItem::Match match = ReviewItem::Match::bundle;
        Outcome outcome = Outcome::queued;
        std::optional<std::string> trashPath;
        std::optional<FileStamp> trashStamp;
        std::optional<std::string> errorMessage;  // only when outcome is failed
        // The Trash information file reserved for the item's move, noted
        // before it is written, so that a later run can remove it when the
        // run stopped before the item moved. Stored as "trashInfoPath"; other
        // builds ignore it.
        std::optional<std::string> trashInfoPath;
        // When the item was put back from the Trash, in seconds since
        // 2001-01-01 00:00:00 UTC; written by the save that follows a put
        // back. Whether an item is back is read from the disk, not from this.
        std::optional<double> putBackDate;

        friend bool operator==(const Item&, const Item&) = default;
    };

    Uuid id;
    // When the frop began, in seconds since 2001-01-01 00:00:00 UTC. Kept as
    // the stored number itself so reading and writing never shift it.
    double date = 0;
    std::string appName;
    std::optional<std::string> bundleIdentifier;
    std::vector<Item> items;

    FropHistoryEntry() = default;
    // A new run: fresh id, the current time, every item queued in the given order.
    FropHistoryEntry(const InstalledApp& app, const std::vector<ReviewItem>& reviewItems);

    friend bool operator==(const FropHistoryEntry&, const FropHistoryEntry&) = default;
};

std::string_view storedString(FropHistoryEntry::Item::Outcome outcome);
std::optional<FropHistoryEntry::Item::Outcome> outcomeFromStoredString(std::string_view s);

// The file form of an entry: pretty-printed JSON with the keys of every
// object sorted and absent optionals left out. The same entry always gives
// the same bytes. Throws host::FileError when a text is not valid UTF-8.
std::string encodeHistoryEntry(const FropHistoryEntry& entry);

// Reads the file form strictly: a missing required key, a value of the wrong
// type, an unknown outcome, kind or match, an id that is not a UUID or a
// malformed stamp rejects the whole entry. Null reads as absent; unknown keys
// are ignored. Never throws.
std::optional<FropHistoryEntry> decodeHistoryEntry(std::string_view bytes);

struct FropHistory {
    struct Snapshot {
        std::vector<FropHistoryEntry> entries;  // newest first
        std::int64_t unreadableCount = 0;       // ".json" files that could not be read or decoded
    };

    // Seams for tests that interrupt or break a run at a chosen save.
    struct Hooks {
        // Called before each save; a message makes that save throw
        // host::FileError with it, and nothing is written.
        std::function<std::optional<std::string>(const FropHistoryEntry&)> saveFault;
        // Called after each save that reached the disk.
        std::function<void(const FropHistoryEntry&)> afterSave;
        // Passed to each save's atomic write, to break or stop it at a step.
        host::AtomicWriteFault writeFault;

        // Hooks whose saveFault fails the `n`th save (counting from 1) made
        // through them, and every copy of them, with `message`.
        static Hooks failingSave(int n, std::string message);
    };

    std::string directory;
    Hooks hooks;

    // The user's history folder:
    // ~/Library/Application Support/org.skarbo.Skarbo/History; empty when
    // the home folder cannot be found.
    FropHistory();
    explicit FropHistory(std::string folder, Hooks testHooks = {});

    static std::string defaultDirectory();

    // Writes or replaces the entry's file "<ID>.json", creating the folder
    // and its missing parents with mode 0700 first. Throws host::FileError.
    void save(const FropHistoryEntry& entry) const;

    // One run's writer: the folder is created and opened by the first save,
    // and every later save goes into that same folder, whatever happens to
    // its path meanwhile. The first save also removes the temporary files
    // that interrupted saves left behind.
    //
    // A frop changes one item at a time, and rewriting the whole file for
    // each change would make a run's cost grow with the square of its size.
    // So while a run goes on, its file is kept in a slotted form: the same
    // JSON, with whitespace after the header and after each item, so that
    // every item has a slot of one fixed size that lies within one
    // 4096-byte block. A change of one item rewrites that slot in place
    // (host::writeInPlace); the file never stops being a valid entry, and
    // any reader ignores the whitespace. finish() puts the file back in the
    // form encodeHistoryEntry gives. A reader that reads the file at the
    // very moment a slot is rewritten may see that slot half old, half new,
    // and count the file unreadable for that one load; the History window
    // loads again when the run ends.
    class Journal {
    public:
        explicit Journal(const FropHistory& history);
        Journal(Journal&&) noexcept;
        Journal& operator=(Journal&&) noexcept;
        ~Journal();

        // As FropHistory::save. Throws host::FileError.
        void save(const FropHistoryEntry& entry);
        // The same, for a run that must go on to report: the description of
        // a failed write, never an exception.
        std::optional<std::string> trySave(const FropHistoryEntry& entry);

        // A save of a run that changed only the `count` items from `first`
        // on since its previous save through this journal. The first save of
        // an entry, a change of several items and an item that outgrew its
        // slot write the whole file (atomically, in a fresh slotted form);
        // any other change rewrites the item's slot in place. Each call is
        // one save for the hooks. Throws host::FileError.
        //
        // `flushLater` leaves the flush of a change in place to the next
        // save or to finish(), for a change whose durability nothing else
        // waits for: an item's outcome, written after its move, is flushed
        // by the next item's "moving", which must be on the disk before that
        // item's move begins anyway.
        void saveItems(const FropHistoryEntry& entry, std::size_t first, std::size_t count = 1,
                       bool flushLater = false);
        std::optional<std::string> trySaveItems(const FropHistoryEntry& entry, std::size_t first,
                                                std::size_t count = 1, bool flushLater = false);

        // The end of a run: flushes what saveItems left unflushed, then
        // rewrites the file, atomically, as exactly the bytes of
        // encodeHistoryEntry when saveItems left it slotted.
        // `entry` must be what the last successful save wrote. Not a save for
        // the hooks; returns the description of a failed write.
        std::optional<std::string> finish(const FropHistoryEntry& entry);

    private:
        struct Slots;
        void openFolder();
        void writeSlotted(const FropHistoryEntry& entry);

        const FropHistory* history_;
        std::optional<host::OpenFolder> folder_;
        std::unique_ptr<Slots> slots_;  // while the file is slotted
    };

    // Every entry of the folder, newest first (equal dates keep listing
    // order). A folder that does not exist is an empty history; throws
    // host::FileError, naming the folder and the reason, when it cannot be
    // listed for any other reason (a file in its place, a loop of links, no
    // access), and when there is no folder because there is no home.
    Snapshot load() const;
};

}  // namespace skarbo

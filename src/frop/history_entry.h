#pragma once
// One frop as the history keeps it: the application, when the run began,
// and each reviewed item with what became of it. Files written by any build
// must be readable by any other, so the stored strings and the time base
// never change.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/records.h"
#include "host/system/uuid.h"

namespace skarbo {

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
        // What tells the Trash item from a later one that reuses its inode
        // or its name, kept in the stamp's object as "born" and
        // "deletionDate" (builds that know only the stamp ignore them): the
        // item's birth time in nanoseconds where its file system keeps one,
        // and the DeletionDate its information file was written with.
        std::optional<std::int64_t> trashBorn;
        std::optional<std::string> trashDeletionDate;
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
        // Set, and saved, before a put back renames the item, and cleared by
        // the save that follows: a run stopped between the rename and the
        // removal of the information file leaves the mark, by which the
        // next run finds the information file to remove. Stored as
        // "puttingBack": true.
        bool puttingBack = false;

        friend bool operator==(const Item&, const Item&) = default;
    };

    host::Uuid id;
    // When the frop began, in seconds since 2001-01-01 00:00:00 UTC. Kept as
    // the stored number itself so reading and writing never shift it.
    double date = 0;
    std::string appName;
    std::optional<std::string> bundleIdentifier;
    // Stored as "format" for an AppImage only, so that a bundle's entry is
    // written as before; an entry without it, or with a format this build
    // does not know, is a bundle's.
    AppFormat format = AppFormat::bundle;
    std::vector<Item> items;

    FropHistoryEntry() = default;
    // A new run: fresh id, the current time, every item queued in the given order.
    FropHistoryEntry(const InstalledApp& app, const std::vector<ReviewItem>& reviewItems);

    friend bool operator==(const FropHistoryEntry&, const FropHistoryEntry&) = default;
};

std::string_view storedString(FropHistoryEntry::Item::Outcome outcome);
std::optional<FropHistoryEntry::Item::Outcome> outcomeFromStoredString(std::string_view s);

}  // namespace skarbo

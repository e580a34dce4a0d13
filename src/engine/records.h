#pragma once
// The plain records the engine produces and the rest of the program passes
// around. FileStamp, ReviewItem::Kind and ReviewItem::Match have stored forms
// in the history files, so their JSON shapes and strings must never change.
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/fs/file_status.h"

namespace skarbo {

inline constexpr std::string_view kOwnIdentifier = "org.skarbo.Skarbo";

// What a scan records of an object to know it again: the host's identity
// of it. FileStamp::capture reads it with lstat: a final symbolic link gives
// a stamp of kind S_IFLNK.
using FileStamp = host::FileIdentity;

nlohmann::json toJson(const FileStamp& stamp);
// All four keys required, each an integer that fits its field; other keys ignored.
std::optional<FileStamp> fileStampFromJson(const nlohmann::json& json);

// The two kinds of self-contained application the catalogue lists.
enum class AppFormat { bundle, appImage };

// "bundle", "appImage": the stored strings of the history files and of the
// command line's JSON.
std::string_view storedString(AppFormat format);
std::optional<AppFormat> appFormatFromStoredString(std::string_view s);

// What an AppImage says of itself inside its image; every part optional,
// since a damaged or unreadable image is known by its file name only.
struct AppImageIdentifiers {
    // The root desktop entry's file name less ".desktop".
    std::optional<std::string> desktopId;
    // The AppStream metainfo's <id>.
    std::optional<std::string> metainfoId;
    // The base name of the program that the desktop entry's Exec= starts.
    std::optional<std::string> programName;
    std::optional<std::string> startupWMClass;

    friend bool operator==(const AppImageIdentifiers&, const AppImageIdentifiers&) = default;
};

struct InstalledApp {
    std::string url;  // standardized bundle path, or the AppImage file's path
    std::string name;
    // For an AppImage, a reverse-DNS desktop-entry or metainfo id plays the
    // part of the bundle identifier.
    std::optional<std::string> bundleIdentifier;
    std::optional<std::string> version;
    FileStamp stamp;
    AppFormat format = AppFormat::bundle;
    // Set for an AppImage only.
    std::optional<AppImageIdentifiers> appImage = std::nullopt;

    friend bool operator==(const InstalledApp&, const InstalledApp&) = default;
};

// A byte count and whether it is only a lower bound.
struct SizeTotal {
    std::int64_t bytes = 0;
    bool partial = false;
    friend bool operator==(const SizeTotal&, const SizeTotal&) = default;
};

// a + b for non-negative byte counts, held at the largest 64-bit value
// instead of overflowing; `saturated` is set when it was held. Sparse files
// can declare sizes near the top of the range, so a sum of a few can overflow.
std::int64_t saturatingAdd(std::int64_t a, std::int64_t b, bool& saturated);

// Another installed application, as an item that it also uses names it.
struct AppReference {
    std::string name;
    // The standardized bundle path, the AppImage file's path, or for an
    // application installed for the system or through Flatpak its desktop
    // entry's path.
    std::string url;

    friend bool operator==(const AppReference&, const AppReference&) = default;
};

struct ReviewItem {
    enum class Kind {
        application,
        support,
        preferences,
        caches,
        savedState,
        container,
        sharedContainer,
        scripts,
        logs,
        webData,
        // An AppImage's leftovers, in the folders the XDG base-directory
        // rules give it and the files desktop integration makes for it.
        settings,
        data,
        cache,
        state,
        menuEntry,
        autostartEntry,
        icon,
        mimeType,
        thumbnail,
        portableData,
    };
    enum class Match { bundle, name, sharedGroup };

    std::string url;
    Kind kind = Kind::application;
    FileStamp stamp;
    Match match = Match::bundle;
    std::int64_t bytes = 0;
    bool sizeIsPartial = false;
    // The other installed applications that would find this same item by
    // the same rules, in catalogue order; empty when it is this one's alone.
    std::vector<AppReference> sharedWith = {};

    friend bool operator==(const ReviewItem&, const ReviewItem&) = default;

    // Whether a review starts with this item selected: found through the
    // bundle identifier and used by no other installed application. Anything
    // found by name, through an app group, or also used by another
    // application may belong to something else, so the user opts it in.
    bool isPreselected() const { return match == Match::bundle && sharedWith.empty(); }

    // Total of the items' bytes as a byte count, prefixed by "≥ " when any is partial.
    static std::string sizeLabel(const std::vector<ReviewItem>& items);
    // The items' bytes summed, saturating at the largest 64-bit value; partial
    // when any item is partial or the sum saturated.
    static SizeTotal totalSize(const std::vector<ReviewItem>& items);
};

// The stored string, which is also the label shown to the user.
std::string_view storedString(ReviewItem::Kind kind);
std::string_view storedString(ReviewItem::Match match);
// Exact, case-sensitive conversions back; nothing for an unknown string.
std::optional<ReviewItem::Kind> kindFromStoredString(std::string_view s);
std::optional<ReviewItem::Match> matchFromStoredString(std::string_view s);
// "Name match", "Shared app group"; nothing for a bundle match.
std::optional<std::string_view> matchNote(ReviewItem::Match match);

struct UninstallReview {
    InstalledApp app;
    std::vector<ReviewItem> items;
};

class UninstallError : public std::exception {
public:
    // The AppImage cases speak of AppImages where the bundle messages would
    // mislead: a file that is neither, an AppImage refused for where it lies.
    enum class Case { invalidApplication, protectedApplication, changedItem, invalidAppImage, protectedAppImage };
    explicit UninstallError(Case c) : case_(c) {}
    // A refusal because the location is reached through the symbolic link
    // at `link`: the message names it, so the user knows what to change.
    UninstallError(Case c, std::string link) : case_(c), link_(std::move(link)) {}
    Case errorCase() const { return case_; }
    const char* what() const noexcept override;
    std::string message() const;
    const std::string& link() const { return link_; }
    friend bool operator==(const UninstallError& a, const UninstallError& b) { return a.case_ == b.case_; }

private:
    Case case_;
    std::string link_;
};

// Thrown by a scan when the scanner was built without an absolute home
// folder: every location it would probe would be relative to the working
// folder. The message names why the home folder is missing.
class MissingHomeFolder : public std::exception {
public:
    explicit MissingHomeFolder(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// Thrown by a scan whose stop was requested; distinct from UninstallError so
// callers drop it instead of showing it.
class ScanCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "The scan was cancelled."; }
};

}  // namespace skarbo

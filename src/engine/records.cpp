/*
 * Converts file stamps, application formats, item kinds and match types to their stored form and
 * back, totals item sizes, and words the errors shown to the user. Reading is strict: a missing,
 * mistyped or out-of-range number, or an unknown string, gives nothing instead of a default. One
 * table per enumeration serves both directions for kinds and matches, so the two cannot drift
 * apart. Sizes run through saturatingAdd, whose overflow flag ends up as the mark in sizeLabel.
 */
#include "engine/records.h"

#include <array>
#include <limits>
#include <utility>

#include "host/fs/file_status.h"
#include "host/system/platform_wording.h"
#include "host/text/format.h"

namespace skarbo {

// The keys must stay the same as those fileStampFromJson looks up, or stamps already stored can no
// longer be read.
nlohmann::json toJson(const FileStamp& stamp) {
    nlohmann::json json = nlohmann::json::object();
    json["device"] = stamp.device;
    json["inode"] = stamp.inode;
    json["kind"] = stamp.kind;
    json["flags"] = stamp.flags;
    return json;
}

namespace {

// An integer JSON value that fits T exactly; floats, strings and
// out-of-range numbers do not.
template <typename T>
std::optional<T> fittingInteger(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    // This test comes first because is_number_integer is also true for unsigned values; read as
    // int64, one above the signed maximum would turn negative.
    if (it->is_number_unsigned()) {
        const auto value = it->get<std::uint64_t>();
        // With T as int32, 2147483647 passes and 2147483648 is refused.
        if (value > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
        return static_cast<T>(value);
    }
    if (it->is_number_integer()) {
        const auto value = it->get<std::int64_t>();
        // A number assigned from a signed C++ integer is held as signed even when it is positive,
        // so unsigned targets need this branch too.
        if constexpr (std::is_unsigned_v<T>) {
            // Has to precede the cast below: for a 64-bit T, -1 would become 18446744073709551615
            // and pass the upper limit.
            if (value < 0) return std::nullopt;
            if (static_cast<std::uint64_t>(value) > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                return std::nullopt;
        } else {
            if (value < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                value > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
                return std::nullopt;
        }
        return static_cast<T>(value);
    }
    return std::nullopt;
}

// The declared size must equal the number of rows. A spare row would be value-initialised with an
// empty text, and kindFromStoredString would then accept an empty string. Texts must also stay
// distinct, since the first match wins: "Caches" and "Cache" are two kinds.
constexpr std::array<std::pair<ReviewItem::Kind, std::string_view>, 20> kKindStrings = {{
    {ReviewItem::Kind::application, "Application"},
    {ReviewItem::Kind::support, "Support"},
    {ReviewItem::Kind::preferences, "Preferences"},
    {ReviewItem::Kind::caches, "Caches"},
    {ReviewItem::Kind::savedState, "Saved State"},
    {ReviewItem::Kind::container, "Container"},
    {ReviewItem::Kind::sharedContainer, "Shared Container"},
    {ReviewItem::Kind::scripts, "Scripts"},
    {ReviewItem::Kind::logs, "Logs"},
    {ReviewItem::Kind::webData, "Web Data"},
    {ReviewItem::Kind::settings, "Settings"},
    {ReviewItem::Kind::data, "Data"},
    {ReviewItem::Kind::cache, "Cache"},
    {ReviewItem::Kind::state, "State"},
    {ReviewItem::Kind::menuEntry, "Menu Entry"},
    {ReviewItem::Kind::autostartEntry, "Autostart Entry"},
    {ReviewItem::Kind::icon, "Icon"},
    {ReviewItem::Kind::mimeType, "MIME Type"},
    {ReviewItem::Kind::thumbnail, "Thumbnail"},
    {ReviewItem::Kind::portableData, "Portable Data"},
}};

constexpr std::array<std::pair<ReviewItem::Match, std::string_view>, 3> kMatchStrings = {{
    {ReviewItem::Match::bundle, "bundle"},
    {ReviewItem::Match::name, "name"},
    {ReviewItem::Match::sharedGroup, "sharedGroup"},
}};

}  // namespace

std::optional<FileStamp> fileStampFromJson(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    const auto device = fittingInteger<std::int32_t>(json, "device");
    const auto inode = fittingInteger<std::uint64_t>(json, "inode");
    const auto kind = fittingInteger<std::uint16_t>(json, "kind");
    const auto flags = fittingInteger<std::uint32_t>(json, "flags");
    // Tests whether each field was present and fitted, not its value, so a stored 0 is accepted.
    if (!device || !inode || !kind || !flags) return std::nullopt;
    return FileStamp{*device, *inode, *kind, *flags};
}

std::string_view storedString(AppFormat format) { return format == AppFormat::appImage ? "appImage" : "bundle"; }

std::optional<AppFormat> appFormatFromStoredString(std::string_view s) {
    if (s == "bundle") return AppFormat::bundle;
    if (s == "appImage") return AppFormat::appImage;
    return std::nullopt;
}

std::string_view storedString(ReviewItem::Kind kind) {
    for (const auto& [k, s] : kKindStrings)
        if (k == kind) return s;
    // A kind without a row gives an empty text, which kindFromStoredString does not turn back into
    // a kind.
    return {};
}

std::string_view storedString(ReviewItem::Match match) {
    for (const auto& [m, s] : kMatchStrings)
        if (m == match) return s;
    return {};
}

std::optional<ReviewItem::Kind> kindFromStoredString(std::string_view s) {
    for (const auto& [k, text] : kKindStrings)
        if (text == s) return k;
    return std::nullopt;
}

std::optional<ReviewItem::Match> matchFromStoredString(std::string_view s) {
    for (const auto& [m, text] : kMatchStrings)
        if (text == s) return m;
    return std::nullopt;
}

std::optional<std::string_view> matchNote(ReviewItem::Match match) {
    switch (match) {
        case ReviewItem::Match::bundle: return std::nullopt;
        case ReviewItem::Match::name: return "Name match";
        case ReviewItem::Match::sharedGroup: return "Shared app group";
    }
    // Reached only by a value outside the enumerators above.
    return std::nullopt;
}

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b, bool& saturated) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    // Compares against kMax - b because computing a + b first would already be signed overflow,
    // which is undefined. With a = kMax - 10 and b = 25, a exceeds kMax - 25, so the result is
    // kMax.
    if (b > 0 && a > kMax - b) {
        // The flag is only ever set here, not cleared, so a caller can pass the same one through a
        // whole series of additions.
        saturated = true;
        return kMax;
    }
    return a + b;
}

SizeTotal ReviewItem::totalSize(const std::vector<ReviewItem>& items) {
    SizeTotal total;
    for (const auto& item : items) {
        // A saturated sum is a lower bound, and says so.
        total.bytes = saturatingAdd(total.bytes, item.bytes, total.partial);
        // Keeps a mark set by an earlier item or by the addition above; one partly measured item
        // makes the whole total partial.
        total.partial = total.partial || item.sizeIsPartial;
    }
    return total;
}

std::string ReviewItem::sizeLabel(const std::vector<ReviewItem>& items) {
    const SizeTotal total = totalSize(items);
    // The prefix is the "greater than or equal" sign, shown when the sum is only a lower bound.
    return (total.partial ? std::string("\u2265 ") : std::string()) + host::formatByteCount(total.bytes);
}

std::string UninstallError::message() const {
    // what() returns a plain pointer and must not throw, so the sentence that has to be assembled
    // around the link is built here. Without a link the fixed wording for the case is used.
    if (link_.empty()) return what();
    return "This application is reached through the symbolic link \u201c" + link_ +
           "\u201d. Open it where the link leads.";
}

const char* UninstallError::what() const noexcept {
    switch (case_) {
        case Case::invalidApplication: return host::wording::kNotAnApplication;
        case Case::protectedApplication: return host::wording::kManagedBySystem;
        case Case::invalidAppImage: return "Skarbo needs an application bundle or an AppImage.";
        case Case::protectedAppImage:
            return "This AppImage lies in a protected place or a Trash, is reached through a link, or is Skarbo "
                   "itself.";
        case Case::changedItem: return "This item changed after the scan. Scan the app again to review it.";
    }
    return "";
}

}  // namespace skarbo

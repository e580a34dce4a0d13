#include "cli/json_forms.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "trash/put_back.h"

namespace skarbo::cli {

nlohmann::json appJson(const InstalledApp& app) {
    nlohmann::json json = {{"path", app.url}, {"name", app.name}};
    if (app.bundleIdentifier) json["bundleIdentifier"] = *app.bundleIdentifier;
    if (app.version) json["version"] = *app.version;
    return json;
}

nlohmann::json itemJson(const ReviewItem& item) {
    nlohmann::json json = {{"path", item.url},
                           {"kind", storedString(item.kind)},
                           {"match", storedString(item.match)},
                           {"bytes", item.bytes},
                           {"sizeIsPartial", item.sizeIsPartial},
                           {"stamp", toJson(item.stamp)}};
    if (!item.sharedWith.empty()) {
        json["sharedWith"] = nlohmann::json::array();
        for (const auto& other : item.sharedWith)
            json["sharedWith"].push_back({{"name", other.name}, {"path", other.url}});
    }
    return json;
}

nlohmann::json historyEntryJson(const FropHistoryEntry& entry) {
    nlohmann::json json = nlohmann::json::parse(encodeHistoryEntry(entry));
    // Where each item is now, read from the disk; not stored in the file.
    for (std::size_t i = 0; i < entry.items.size() && i < json["items"].size(); ++i)
        json["items"][i]["state"] = storedString(putBackState(entry.items[i]));
    if (auto text = isoDateText(entry.date)) json["dateText"] = *text;
    return json;
}

std::optional<std::string> isoDateText(double secondsSinceReferenceDate) {
    // 0001-01-01T00:00:00Z and 9999-12-31T23:59:59Z in Unix seconds: the
    // years ISO 8601 writes with four digits. The date comes from a file, so
    // it is bounded before it becomes an integer.
    constexpr double kFirst = -62135596800.0;
    constexpr double kLast = 253402300799.0;
    const double unix = secondsSinceReferenceDate + kReferenceDateOffset;
    if (!std::isfinite(unix) || unix < kFirst || unix >= kLast + 1) return std::nullopt;
    const double whole = std::floor(unix);
    const int millis = std::clamp(static_cast<int>(std::floor((unix - whole) * 1000.0)), 0, 999);
    const auto seconds = static_cast<std::time_t>(whole);
    std::tm utc{};
    if (::gmtime_r(&seconds, &utc) == nullptr) return std::nullopt;
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
    return std::string(text);
}

std::string printable(const nlohmann::json& body) {
    nlohmann::ordered_json document;
    document["formatVersion"] = kFormatVersion;
    for (const auto& [key, value] : body.items()) document[key] = nlohmann::ordered_json(value);
    return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace skarbo::cli

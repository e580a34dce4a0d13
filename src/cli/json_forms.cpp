#include "cli/json_forms.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <type_traits>

#include "cli/path_bytes.h"
#include "frop/put_back.h"

namespace skarbo::cli {

nlohmann::json appJson(const InstalledApp& app) {
    nlohmann::json json = {{"name", app.name}};
    putPath(json, app.url);
    if (app.bundleIdentifier) json["bundleIdentifier"] = *app.bundleIdentifier;
    if (app.version) json["version"] = *app.version;
    json["format"] = storedString(app.format);
    if (app.appImage) {
        nlohmann::json ids = nlohmann::json::object();
        const auto put = [&ids](const char* key, const std::optional<std::string>& value) {
            if (value) ids[key] = *value;
        };
        put("desktopId", app.appImage->desktopId);
        put("metainfoId", app.appImage->metainfoId);
        put("programName", app.appImage->programName);
        put("startupWMClass", app.appImage->startupWMClass);
        json["appImage"] = std::move(ids);
    }
    return json;
}

nlohmann::json itemJson(const ReviewItem& item) {
    nlohmann::json json = {{"kind", storedString(item.kind)},
                           {"match", storedString(item.match)},
                           {"bytes", item.bytes},
                           {"sizeIsPartial", item.sizeIsPartial},
                           {"stamp", toJson(item.stamp)}};
    putPath(json, item.url);
    if (!item.sharedWith.empty()) {
        json["sharedWith"] = nlohmann::json::array();
        for (const auto& other : item.sharedWith) {
            nlohmann::json reference = {{"name", other.name}};
            putPath(reference, other.url);
            json["sharedWith"].push_back(std::move(reference));
        }
    }
    return json;
}

namespace {

// Whether the library writes `text` as it is, between quotes: UTF-8 with no
// control character, quote or backslash (bytes of UTF-8 below 0x80 are
// never part of a longer character). Plain ASCII, the usual case, is looked
// at once.
bool writtenAsItIs(std::string_view text) {
    bool ascii = true;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || c == '"' || c == '\\') return false;
        ascii = ascii && byte < 0x80;
    }
    return ascii || isUtf8(text);
}

}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
    // Names and paths are nearly always UTF-8 with nothing to escape, which
    // the library would write as they are: they are copied so. Anything
    // else is left to the library.
    if (writtenAsItIs(text)) {
        out += '"';
        out += text;
        out += '"';
    } else {
        out += nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
}

namespace {

// Writes JSON in exactly the form of printable(): two spaces per level, one
// member per line, "[]" and "{}" when empty, strings and numbers as the
// library writes them. Members are written in the order they come, so the
// caller gives them sorted.
class PrettyWriter {
public:
    // `depth`: the level of the value about to be written.
    PrettyWriter(std::string& out, int depth) : out_(out), depth_(depth) {}

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }

    // `name` is one of this file's own keys: plain text, never escaped.
    PrettyWriter& key(std::string_view name) {
        next();
        out_ += '"';
        out_ += name;
        out_ += "\": ";
        return *this;
    }
    PrettyWriter& element() {
        next();
        return *this;
    }

    void string(std::string_view text) { appendJsonString(out_, text); }
    void number(double value) { out_ += nlohmann::json(value).dump(); }
    template <typename Integer>
        requires std::is_integral_v<Integer>
    void number(Integer value) {
        char text[24];
        const auto end = std::to_chars(text, text + sizeof text, value).ptr;
        out_.append(text, end);
    }

private:
    void open(char bracket) {
        out_ += bracket;
        ++depth_;
        empty_[++level_] = true;
    }
    void close(char bracket) {
        --depth_;
        if (!empty_[level_]) lineBreak(false);
        out_ += bracket;
        --level_;
    }
    void next() {
        lineBreak(!empty_[level_]);
        empty_[level_] = false;
    }
    // A line break, after a comma when `comma`, and the indentation of the
    // current level: one append for the levels an entry reaches.
    void lineBreak(bool comma) {
        static constexpr std::string_view kBreak = ",\n                                ";
        const std::size_t indent = 2 * static_cast<std::size_t>(depth_);
        if (indent + 2 <= kBreak.size()) {
            out_.append(kBreak.substr(comma ? 0 : 1, indent + (comma ? 2 : 1)));
        } else {
            out_ += comma ? ",\n" : "\n";
            out_.append(indent, ' ');
        }
    }

    std::string& out_;
    int depth_;
    // Whether the open object or array at each level has no member yet; an
    // entry nests four deep (entry, items, item, stamp).
    std::array<bool, 8> empty_{};
    std::size_t level_ = 0;
};

}  // namespace

void appendHistoryEntryJson(std::string& out, const FropHistoryEntry& entry, PutBackStates& states) {
    // A member of the document's "entries", two levels down.
    PrettyWriter json(out, 2);
    json.beginObject();
    json.key("appName").string(entry.appName);
    if (entry.bundleIdentifier) json.key("bundleIdentifier").string(*entry.bundleIdentifier);
    json.key("date").number(entry.date);
    if (auto text = isoDateText(entry.date)) json.key("dateText").string(*text);
    if (entry.format != AppFormat::bundle) json.key("format").string(storedString(entry.format));
    json.key("id").string(entry.id.toString());
    json.key("items").beginArray();
    for (const auto& item : entry.items) {
        json.element().beginObject();
        if (item.errorMessage) json.key("errorMessage").string(*item.errorMessage);
        json.key("kind").string(storedString(item.kind));
        json.key("match").string(storedString(item.match));
        json.key("originalPath").string(item.originalPath);
        json.key("outcome").string(storedString(item.outcome));
        if (item.putBackDate) json.key("putBackDate").number(*item.putBackDate);
        // Where the item is now, read from the disk; not stored in the file.
        json.key("state").string(storedString(states.of(item)));
        if (item.trashInfoPath) json.key("trashInfoPath").string(*item.trashInfoPath);
        if (item.trashPath) json.key("trashPath").string(*item.trashPath);
        if (item.trashStamp) {
            json.key("trashStamp").beginObject();
            json.key("device").number(item.trashStamp->device);
            json.key("flags").number(item.trashStamp->flags);
            json.key("inode").number(item.trashStamp->inode);
            json.key("kind").number(item.trashStamp->kind);
            json.endObject();
        }
        json.endObject();
    }
    json.endArray();
    json.endObject();
}

namespace {

// Gathers texts into blocks of about kOutputBlock bytes for `out`: one
// write call per entry would cost more than formatting it.
class BlockWriter {
public:
    explicit BlockWriter(std::ostream& out) : out_(out) { block_.reserve(kOutputBlock); }

    void add(std::string_view text) {
        if (block_.size() + text.size() > kOutputBlock) flush();
        if (text.size() >= kOutputBlock)
            out_.write(text.data(), static_cast<std::streamsize>(text.size()));
        else
            block_ += text;
    }
    bool good() const { return static_cast<bool>(out_); }
    bool finish() {
        flush();
        return static_cast<bool>(out_.flush());
    }

private:
    void flush() {
        if (!block_.empty() && out_) out_.write(block_.data(), static_cast<std::streamsize>(block_.size()));
        block_.clear();
    }

    std::ostream& out_;
    std::string block_;
};

}  // namespace

bool writeHistoryDocument(std::ostream& out, const std::vector<std::string_view>& entries,
                          std::int64_t unreadableCount) {
    BlockWriter writer(out);
    // The members printable() would give: "formatVersion" first, then the
    // others in sorted order.
    writer.add("{\n  \"formatVersion\": " + std::to_string(kFormatVersion) + ",\n  \"entries\": [");
    for (std::size_t i = 0; i < entries.size() && writer.good(); ++i) {
        writer.add(i == 0 ? "\n    " : ",\n    ");
        writer.add(entries[i]);
    }
    writer.add(entries.empty() ? "]" : "\n  ]");
    writer.add(",\n  \"unreadableCount\": " + std::to_string(unreadableCount) + "\n}\n");
    return writer.finish();
}

bool writeInBlocks(std::ostream& out, const std::vector<std::string_view>& texts) {
    BlockWriter writer(out);
    for (std::size_t i = 0; i < texts.size() && writer.good(); ++i) writer.add(texts[i]);
    return writer.finish();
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

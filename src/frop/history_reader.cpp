#include "frop/history_reader.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <limits>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "frop/history_codec.h"

namespace skarbo {

using nlohmann::json;

namespace {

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

    // A value under a key of a stamp, as the parser gave it.
    struct Scalar {
        enum class Type { absent, other, null, signedInteger, unsignedInteger, string };
        Type type = Type::other;
        std::int64_t signedValue = 0;
        std::uint64_t unsignedValue = 0;
        std::string text;

        static Scalar of(Type type) {
            Scalar scalar;
            scalar.type = type;
            return scalar;
        }
        static Scalar ofSigned(std::int64_t value) {
            Scalar scalar = of(Type::signedInteger);
            scalar.signedValue = value;
            return scalar;
        }
        static Scalar ofUnsigned(std::uint64_t value) {
            Scalar scalar = of(Type::unsignedInteger);
            scalar.unsignedValue = value;
            return scalar;
        }

        // The integer when it is one that T holds; as a JSON document's
        // number is read for a stamp (a number with a fraction or an
        // exponent never is one).
        template <typename T>
        std::optional<T> fitting() const {
            if (type == Type::unsignedInteger) {
                if (unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
                return static_cast<T>(unsignedValue);
            }
            if (type != Type::signedInteger) return std::nullopt;
            if constexpr (std::is_unsigned_v<T>) {
                if (signedValue < 0) return std::nullopt;
                if (static_cast<std::uint64_t>(signedValue) > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                    return std::nullopt;
            } else {
                if (signedValue < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                    signedValue > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
                    return std::nullopt;
            }
            return static_cast<T>(signedValue);
        }
    };
    enum class StampField { device, inode, kind, flags, born, deletionDate, other };
    struct Stamp {
        std::array<Scalar, 6> values{Scalar::of(Scalar::Type::absent), Scalar::of(Scalar::Type::absent),
                                     Scalar::of(Scalar::Type::absent), Scalar::of(Scalar::Type::absent),
                                     Scalar::of(Scalar::Type::absent), Scalar::of(Scalar::Type::absent)};
    };

    bool null() {
        if (skipping()) return true;
        switch (where_) {
        case Where::entry:
            if (field_ == Field::bundleIdentifier) entry_.bundleIdentifier.reset();
            if (field_ == Field::format) entry_.format = AppFormat::bundle;
            return field_ == Field::bundleIdentifier || field_ == Field::format || field_ == Field::unknown;
        case Where::item:
            if (field_ == Field::trashPath) item_.trashPath.reset();
            if (field_ == Field::errorMessage) item_.errorMessage.reset();
            if (field_ == Field::trashStamp) item_.trashStamp.reset();
            if (field_ == Field::trashInfoPath) item_.trashInfoPath.reset();
            if (field_ == Field::putBackDate) item_.putBackDate.reset();
            if (field_ == Field::puttingBack) item_.puttingBack = false;
            if (field_ == Field::slotCheck) slotCheck_.reset();
            return field_ == Field::trashPath || field_ == Field::errorMessage || field_ == Field::trashStamp ||
                   field_ == Field::trashInfoPath || field_ == Field::putBackDate || field_ == Field::puttingBack ||
                   field_ == Field::slotCheck || field_ == Field::unknown;
        case Where::stamp: return stampValue(Scalar::of(Scalar::Type::null));
        default: return false;
        }
    }
    bool boolean(bool value) {
        if (skipping()) return true;
        if (where_ == Where::stamp) return stampValue(Scalar{});
        if (where_ == Where::item && field_ == Field::puttingBack) {
            item_.puttingBack = value;
            return true;
        }
        return unknownField();
    }
    bool number_integer(json::number_integer_t value) {
        return number(static_cast<double>(value), Scalar::ofSigned(value));
    }
    bool number_unsigned(json::number_unsigned_t value) {
        return number(static_cast<double>(value), Scalar::ofUnsigned(value));
    }
    bool number_float(json::number_float_t value, const std::string&) { return number(value, Scalar{}); }
    bool binary(json::binary_t&) { return false; }  // not produced by the JSON parser

    bool string(std::string& value) {
        if (skipping()) return true;
        switch (where_) {
        case Where::entry:
            switch (field_) {
            // The parser's text is copied, not taken: the parser keeps its
            // buffer, grown to the longest text so far, for the next one,
            // where a buffer taken from it would be grown again from
            // nothing for every text (three allocations for a path).
            case Field::appName: entry_.appName = value; haveAppName_ = true; return true;
            case Field::bundleIdentifier: entry_.bundleIdentifier = value; return true;
            case Field::format:
                // A format of a later build is read as a bundle's rather
                // than hiding the whole entry.
                entry_.format = appFormatFromStoredString(value).value_or(AppFormat::bundle);
                return true;
            case Field::id:
                if (auto id = host::Uuid::fromString(value)) {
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
            case Field::slotCheck: slotCheck_ = value; return true;
            case Field::kind: return assign(item_.kind, kindFromStoredString(value), haveKind_);
            case Field::match: return assign(item_.match, matchFromStoredString(value), haveMatch_);
            case Field::outcome: return assign(item_.outcome, outcomeFromStoredString(value), haveOutcome_);
            default: return unknownField();
            }
        case Where::stamp: {
            Scalar text = Scalar::of(Scalar::Type::string);
            text.text = value;
            return stampValue(std::move(text));
        }
        default: return false;
        }
    }

    bool key(std::string& name) {
        if (skipping()) return true;
        if (where_ == Where::stamp) {
            stampField_ = stampFieldNamed(name);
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
            slotCheck_.reset();
            where_ = Where::item;
            field_ = Field::unknown;
            return true;
        case Where::item:
            if (field_ == Field::trashStamp) {
                stamp_ = Stamp{};
                stampField_ = StampField::other;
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
            // A file whose header promises checked slots holds no item
            // without its check.
            if (slotChecks_ && uncheckedItems_) return false;
            return haveId_ && haveAppName_ && haveDate_ && haveItems_;
        case Where::item:
            if (!haveOriginalPath_ || !haveKind_ || !haveMatch_ || !haveOutcome_) return false;
            // A slot whose check does not match was torn by a write cut short.
            if (slotCheck_ && *slotCheck_ != slotCheckOf(item_)) return false;
            if (!slotCheck_) ++uncheckedItems_;
            entry_.items.push_back(std::move(item_));
            where_ = Where::items;
            return true;
        case Where::stamp: {
            where_ = Where::item;
            item_.trashStamp.reset();
            item_.trashBorn.reset();
            item_.trashDeletionDate.reset();
            const auto& [device, inode, kind, flags, born, date] = stamp_.values;
            if (born.type != Scalar::Type::absent && born.type != Scalar::Type::null) {
                const auto value = born.fitting<std::int64_t>();
                if (!value) return false;
                item_.trashBorn = *value;
            }
            if (date.type != Scalar::Type::absent && date.type != Scalar::Type::null) {
                if (date.type != Scalar::Type::string) return false;
                item_.trashDeletionDate = date.text;
            }
            // As fileStampFromJson reads the stamp's object.
            const auto d = device.fitting<std::int32_t>();
            const auto i = inode.fitting<std::uint64_t>();
            const auto k = kind.fitting<std::uint16_t>();
            const auto f = flags.fitting<std::uint32_t>();
            if (!d || !i || !k || !f) return false;
            item_.trashStamp = FileStamp{*d, *i, *k, *f};
            return true;
        }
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
        unknown, appName, bundleIdentifier, date, format, id, items,
        errorMessage, kind, match, originalPath, outcome, trashPath, trashStamp, trashInfoPath, putBackDate,
        puttingBack, slotCheck, slotChecks,
    };

    Field fieldNamed(std::string_view name) const {
        static constexpr std::pair<std::string_view, Field> entryFields[] = {
            {"appName", Field::appName}, {"bundleIdentifier", Field::bundleIdentifier},
            {"date", Field::date},       {"format", Field::format},
            {"id", Field::id},           {"items", Field::items},
            {kSlotChecksKey, Field::slotChecks},
        };
        static constexpr std::pair<std::string_view, Field> itemFields[] = {
            {"errorMessage", Field::errorMessage}, {"kind", Field::kind},
            {"match", Field::match},               {"originalPath", Field::originalPath},
            {"outcome", Field::outcome},           {"trashPath", Field::trashPath},
            {"trashStamp", Field::trashStamp},     {"trashInfoPath", Field::trashInfoPath},
            {"putBackDate", Field::putBackDate},   {"puttingBack", Field::puttingBack},
            {kSlotCheckKey, Field::slotCheck},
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

    bool number(double asDouble, Scalar exact) {
        if (skipping()) return true;
        if (where_ == Where::stamp) return stampValue(std::move(exact));
        if (where_ == Where::entry && field_ == Field::date) {
            // A parser may turn an out-of-range number such as 1e400 into
            // infinity, which has no JSON form to write back.
            if (!std::isfinite(asDouble)) return false;
            entry_.date = asDouble;
            haveDate_ = true;
            return true;
        }
        if (where_ == Where::entry && field_ == Field::slotChecks) {
            slotChecks_ = true;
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

    // The stamp's fields are kept as the parser gives them (a later copy
    // of a key replaces the earlier), and judged when the stamp ends; other
    // keys are skipped, and a container is never a valid value for a field.
    bool stampValue(Scalar value) {
        if (stampField_ != StampField::other) stamp_.values[static_cast<std::size_t>(stampField_)] = std::move(value);
        return true;
    }
    bool stampContainer() {
        if (stampField_ != StampField::other) return false;
        skipDepth_ = 1;
        return true;
    }
    static StampField stampFieldNamed(std::string_view name) {
        static constexpr std::pair<std::string_view, StampField> fields[] = {
            {"device", StampField::device}, {"inode", StampField::inode}, {"kind", StampField::kind},
            {"flags", StampField::flags},   {"born", StampField::born},   {"deletionDate", StampField::deletionDate},
        };
        for (const auto& [text, field] : fields)
            if (text == name) return field;
        return StampField::other;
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
    std::optional<std::string> slotCheck_;
    bool slotChecks_ = false;
    std::size_t uncheckedItems_ = 0;
    Stamp stamp_;
    StampField stampField_ = StampField::other;
};

}  // namespace

// Flattened: the JSON library's lexer calls a function for every character
// it reads and another for every character of a text, which the compiler
// would not inline on its own; inlined, a history file is read in about
// two thirds of the instructions. The whole parser becomes one function of
// this file.
__attribute__((flatten)) std::optional<FropHistoryEntry> readHistoryEntry(std::string_view bytes) {
    EntryReader reader;
    if (!json::sax_parse(bytes.begin(), bytes.end(), &reader)) return std::nullopt;
    return reader.result();
}

}  // namespace skarbo

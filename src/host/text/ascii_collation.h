#pragma once
// The collation rules the names are ordered and searched by, for printable
// ASCII text, without ICU: under the root rules and those of the locales
// that tailor no ASCII letter, the order of such text is fixed, and loading
// the collation data just to find that out costs more than most commands
// spend on everything else.
#include <optional>
#include <string_view>

namespace skarbo::host {

// Whether the ICU locale `name` (as icu::Locale::getName() writes it) orders
// printable ASCII as the root rules do: the root locale itself and English,
// German and Polish, whatever their region, without any keyword. Other
// locales tailor ASCII letters (Czech "ch", Danish "aa", Turkish "I"), or
// may; they are left to ICU.
bool localeOrdersAsciiAsRoot(std::string_view name);

// The root collation order at secondary strength with numeric ordering
// (what localizedStandardCompare asks ICU for) of two texts made only of
// printable ASCII (space to tilde): punctuation and symbols, then numbers
// by value (leading zeros ignored), then letters, case ignored. Nothing
// when either text holds anything else, or a run of digits too long for
// this rule, which ICU must then decide. Returns <0, 0 or >0.
std::optional<int> asciiNameOrder(std::string_view a, std::string_view b);

// Whether `haystack` contains `needle` at primary strength under the root
// rules (what containsIgnoringCaseAndDiacritics asks ICU for), when both are
// printable ASCII: then only letter case folds. Nothing otherwise.
std::optional<bool> asciiContains(std::string_view haystack, std::string_view needle);

}  // namespace skarbo::host

#pragma once
// Unicode text rules the engine and the views rely on, from ICU.
#include <string>
#include <string_view>

namespace skarbo::host {

// The ordering a file browser uses for names: letter case ignored, runs of
// digits compared by value. Returns <0, 0 or >0.
int localizedStandardCompare(std::string_view a, std::string_view b);

// Locale-independent full Unicode lowercase mapping.
std::string lowercase(std::string_view s);

// Canonical composition (NFC), so canonically equivalent texts compare equal
// byte for byte.
std::string composed(std::string_view s);

// Whether `s` is the only text that composes to `s`: true of ASCII text
// without "K", ";" and "`", the three ASCII characters that another
// character composes to (U+212A KELVIN SIGN, U+037E GREEK QUESTION MARK,
// U+1FEF GREEK VARIA). Every other character that composes to ASCII would
// have to be one of those; a combining mark never composes away.
bool isOnlySpelling(std::string_view s);

bool canonicallyEqual(std::string_view a, std::string_view b);
bool canonicallyHasPrefix(std::string_view s, std::string_view prefix);
bool canonicallyHasSuffix(std::string_view s, std::string_view suffix);

// `s` without white space and line breaks (any Unicode White_Space
// character: spaces, tabs, U+00A0, U+2028, U+3000, ...) at either end.
std::string_view trimmingWhiteSpaceAndLineBreaks(std::string_view s);

// Containment ignoring letter case and diacritics (primary strength).
// An empty needle is contained everywhere.
bool containsIgnoringCaseAndDiacritics(std::string_view haystack, std::string_view needle);

}  // namespace skarbo::host

#pragma once
// Searching many texts for one needle quickly: texts of printable ASCII
// alone ("plain" texts) are lower-cased once and searched byte for byte,
// which gives what the collation's containment gives wherever the user's
// collation rules treat those characters as their letters and nothing else.
#include <string>
#include <string_view>

namespace skarbo::host {

// Whether every byte of `s` is printable ASCII (0x20 to 0x7E). Control
// characters are not plain: the collation ignores them.
bool isPlainText(std::string_view s);

// Appends `s` to `out` with the ASCII capitals made small.
void appendAsciiLowercase(std::string& out, std::string_view s);

// Whether, for plain texts, containsIgnoringCaseAndDiacritics(haystack,
// needle) is the same as the containment of their ASCII lower-case forms:
// each printable ASCII character equals itself and its other case and
// nothing else, none is ignored, and no two of them contract to one letter
// (the Czech "ch", the Danish "aa"). Found out once, by asking the
// containment itself, and afterwards only read; any thread may ask.
bool plainTextFoldsByCase();

}  // namespace skarbo::host

#pragma once
// How the engine compares paths. The volumes applications come from may
// ignore letter case, so whether one path holds another is decided on
// folded forms: a bundle spelled "Foo.APP" is still the bundle "foo.app".
#include <string>
#include <string_view>

namespace skarbo {

// `path` lowercased with the locale-independent mapping, then canonically
// composed, so that folded paths compare byte for byte.
std::string folded(std::string_view path);

// True when `path` is `root` or lies inside it. Compares the text as given:
// fold both sides first for a case-insensitive test.
bool isSameOrInside(std::string_view path, std::string_view root);

}  // namespace skarbo

#pragma once
// The tests a name read from outside (an information list, a signature, a
// folder listing) must pass before it is used to build a path or trusted as
// an identifier.
#include <string_view>

namespace skarbo {

// One path component: not empty, not "." or "..", without a slash or a NUL.
// Appended to a folder, such a name can neither climb out of it nor reach
// below one of its entries.
bool isSingleComponent(std::string_view s);

// A single component made only of ASCII letters, digits, '-' and '.'.
bool isBundleIdentifier(std::string_view s);

// A trash folder by its name alone: a volume's ".Trashes", and on this host
// the freedesktop.org per-mount trash folders ".Trash" (with per-user
// folders inside) and ".Trash-<uid>".
bool isTrashComponent(std::string_view component);

// A name that holds nothing but white space (spaces, tabs and the other
// space separators; line breaks are not white space here).
bool isBlank(std::string_view s);

}  // namespace skarbo

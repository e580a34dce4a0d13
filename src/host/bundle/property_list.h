#pragma once
// Apple property lists (XML and binary), read with libplist.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace skarbo::host {

// The top-level string values of a dictionary property list; keys whose
// values are not strings are left out, so "missing" and "not a string" read
// the same. Nothing when the bytes are not a dictionary property list, are
// empty or over 8 MiB, are cut short, nest more than 128 levels deep, or
// (binary lists) would expand to more than about a million nodes.
using StringDictionary = std::map<std::string, std::string>;
std::optional<StringDictionary> parseStringDictionary(std::span<const std::uint8_t> bytes);

// A bundle's information property list, "Contents/Info.plist", opened without
// following symbolic links and read up to a size cap. Nothing when it is
// missing, not a regular file, too large or malformed.
std::optional<StringDictionary> readBundleInfo(const std::string& bundlePath);

// The value under `key` of a top-level dictionary when it is an array whose
// elements are all strings. Nothing for any other shape.
std::optional<std::vector<std::string>> parseStringArray(std::span<const std::uint8_t> bytes,
                                                         const std::string& key);

}  // namespace skarbo::host

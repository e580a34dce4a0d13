#pragma once
// Reading one file from a bundle's "Contents/Resources" folder.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace skarbo::host {

// The bytes of "Contents/Resources/<name>" inside the bundle at
// `bundlePath`. Every step is opened relative to the last without following
// a symbolic link, so no link can lead out of the bundle. Nothing when
// `name` is not a single path component, when a step is missing, a link or
// not of the right kind, or when the file is larger than `maxBytes`.
std::optional<std::vector<std::uint8_t>> readBundleResource(const std::string& bundlePath, const std::string& name,
                                                            std::size_t maxBytes);

}  // namespace skarbo::host

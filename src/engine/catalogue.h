#pragma once
// The catalogue of installed applications: the bundles and AppImages found
// in the application folders, two ordinary folders deep, that their readers
// accept, each once, sorted by name as the user reads names. An AppImage is
// any regular file with the AppImage magic, whatever its name; a link to
// one is not listed.
#include <stop_token>
#include <string>
#include <vector>

#include "engine/appimage/appimage_reader.h"
#include "engine/bundle/bundle_reader.h"
#include "engine/catalogue_cache.h"

namespace skarbo {

// The accepted applications below `roots`, sorted by name, then by path.
// With a cache, information lists read before are not read again while
// unchanged, and bundles no longer found are forgotten. Nothing once a stop
// is requested.
// AppImages are read by `appImages` (their `executable` stays empty).
std::vector<BundleApp> readCatalogue(const BundleReader& reader, const AppImageReader& appImages,
                                     const std::vector<std::string>& roots, CatalogueCache* cache,
                                     const std::stop_token& stop);

}  // namespace skarbo

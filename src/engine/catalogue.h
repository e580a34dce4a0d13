#pragma once
// The catalogue of installed applications: the bundles found in the
// application folders, two ordinary folders deep, that the bundle reader
// accepts, each once, sorted by name as the user reads names.
#include <stop_token>
#include <string>
#include <vector>

#include "engine/bundle/bundle_reader.h"
#include "engine/catalogue_cache.h"

namespace skarbo {

// The accepted applications below `roots`, sorted by name, then by path.
// With a cache, information lists read before are not read again while
// unchanged, and bundles no longer found are forgotten. Nothing once a stop
// is requested.
std::vector<BundleApp> readCatalogue(const BundleReader& reader, const std::vector<std::string>& roots,
                                     CatalogueCache* cache, const std::stop_token& stop);

}  // namespace skarbo

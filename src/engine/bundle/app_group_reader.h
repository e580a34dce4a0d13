#pragma once
// The app-group reader: the groups an application bundle shares data under,
// from the entitlements of its main executable's code signature. Only valid
// identifiers are kept, in ascending byte order. It never fails: a bundle
// whose executable is missing, unsigned, damaged or reached through a link
// that leads out of the bundle has no groups.
#include <string>
#include <vector>

#include "engine/bundle/bundle_reader.h"
#include "engine/catalogue_cache.h"

namespace skarbo {

// The groups of the bundle at `bundleUrl`, whose information list gives the
// executable's name; both are read through `cache` when one is given.
std::vector<std::string> bundleAppGroups(const std::string& bundleUrl, CatalogueCache* cache);

// The groups of `bundle`, whose information list named `executable`.
std::vector<std::string> executableAppGroups(const std::string& bundle, const std::string& executable,
                                             CatalogueCache* cache);

// The groups of an application the catalogue has just listed, and so
// vetted: cheaper than executableAppGroups() where nothing inside the bundle
// is a link.
std::vector<std::string> listedAppGroups(const BundleApp& listed, CatalogueCache& cache);

}  // namespace skarbo

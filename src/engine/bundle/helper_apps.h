#pragma once
// The helper applications an application carries inside its bundle: login
// items, agents and the small applications a suite starts. They run under
// their own signatures, so an app group one of them is signed with is used
// by the application that ships it, even when its main executable is not.
#include <string>
#include <vector>

#include "engine/catalogue_cache.h"

namespace skarbo {

// The folders inside a bundle where helper applications are installed.
inline constexpr const char* kHelperFolders[] = {"Contents/Library/LoginItems", "Contents/Helpers",
                                                 "Contents/Applications", "Contents/Library/Helpers"};

// The bundles directly in the helper folders of `bundle` (a path without
// links): real folders with the app extension, reached without a link.
std::vector<std::string> helperApplications(const std::string& bundle);

// Every valid app group the helpers of `bundle` are signed with, in
// ascending byte order without repeats; read through `cache`.
std::vector<std::string> helperAppGroups(const std::string& bundle, CatalogueCache& cache);

}  // namespace skarbo

#pragma once
// The AppStream metainfo of an application: the one thing read from it is
// its component's <id>.
#include <optional>
#include <string>
#include <string_view>

namespace skarbo::host {

// The text of the <id> element right inside the root <component>, white
// space trimmed; nothing when the XML does not parse, the root is not a
// component or it has no id.
std::optional<std::string> metainfoId(std::string_view xml);

}  // namespace skarbo::host

#pragma once
// What an application's location rules are expanded from. Each format of
// application fills it from what its reader found: a bundle from its
// information list, its file name and its code signature; an AppImage from
// what its image says of itself.
#include <optional>
#include <string>
#include <vector>

namespace skarbo {

// The parts of an identity, each expanded by the rows that name it.
enum class IdentityPart { identifier, name, group, program };

struct AppIdentity {
    // The application's unique identifier, when it has a valid one.
    std::optional<std::string> identifier;
    // The names it may have stored data under, in the order they are
    // probed; equal names may repeat, the search drops repeated paths.
    std::vector<std::string> names;
    // The groups it shares data with other applications under.
    std::vector<std::string> groups;
    // The names of the program it runs, for the rows that build a file name
    // from the program alone; a name match like the names.
    std::vector<std::string> programs = {};
};

}  // namespace skarbo

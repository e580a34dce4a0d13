#pragma once
// The JSON shapes skarbo-cli prints for applications and review items.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/records.h"

namespace skarbo::cli {

nlohmann::json appJson(const InstalledApp& app);
nlohmann::json itemJson(const ReviewItem& item);
// Pretty-printed, with bytes that are not UTF-8 replaced rather than refused:
// a path on this host may hold any bytes.
std::string printable(const nlohmann::json& json);

}  // namespace skarbo::cli

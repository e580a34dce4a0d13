#include "cli/json_forms.h"

namespace skarbo::cli {

nlohmann::json appJson(const InstalledApp& app) {
    nlohmann::json json = {{"path", app.url}, {"name", app.name}};
    if (app.bundleIdentifier) json["bundleIdentifier"] = *app.bundleIdentifier;
    if (app.version) json["version"] = *app.version;
    return json;
}

nlohmann::json itemJson(const ReviewItem& item) {
    nlohmann::json json = {{"path", item.url},
                           {"kind", storedString(item.kind)},
                           {"match", storedString(item.match)},
                           {"bytes", item.bytes},
                           {"sizeIsPartial", item.sizeIsPartial},
                           {"stamp", toJson(item.stamp)}};
    if (!item.sharedWith.empty()) {
        json["sharedWith"] = nlohmann::json::array();
        for (const auto& other : item.sharedWith)
            json["sharedWith"].push_back({{"name", other.name}, {"path", other.url}});
    }
    return json;
}

std::string printable(const nlohmann::json& json) {
    return json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace skarbo::cli

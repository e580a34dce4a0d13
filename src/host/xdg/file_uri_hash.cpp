#include "host/xdg/file_uri_hash.h"

#include <glib.h>

namespace skarbo::host {

std::optional<std::string> fileUriHash(const std::string& path) {
    if (path.empty() || path.front() != '/') return std::nullopt;
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    if (uri == nullptr) return std::nullopt;
    gchar* hash = g_compute_checksum_for_string(G_CHECKSUM_MD5, uri, -1);
    g_free(uri);
    if (hash == nullptr) return std::nullopt;
    std::string text(hash);
    g_free(hash);
    return text;
}

}  // namespace skarbo::host

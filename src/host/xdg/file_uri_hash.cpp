/*
 * Hashes the URI's text, not the file's content, so the file need not exist but any change in the
 * path's spelling changes the result. Both GLib strings are freed here, after the hash is copied.
 */
#include "host/xdg/file_uri_hash.h"

#include "host/libraries/glib_functions.h"

namespace skarbo::host {

std::optional<std::string> fileUriHash(const std::string& path) {
    const auto& loaded = glibFunctions();
    if (!loaded) return std::nullopt;
    const GlibFunctions& glib = *loaded;
    if (path.empty() || path.front() != '/') return std::nullopt;
    gchar* uri = glib.filenameToUri(path.c_str(), nullptr, nullptr);
    if (uri == nullptr) return std::nullopt;
    gchar* hash = glib.computeChecksumForString(G_CHECKSUM_MD5, uri, -1);
    glib.free(uri);
    if (hash == nullptr) return std::nullopt;
    std::string text(hash);
    glib.free(hash);
    return text;
}

}  // namespace skarbo::host

/*
 * Streams the XML through GLib's markup parser, whose callbacks share one Walk to collect the
 * first id directly under a component root. Opening tags raise the depth and closing tags lower
 * it, which tells that id from deeper ones. The collected text counts only once the whole document
 * has parsed.
 */
#include "host/appimage/metainfo.h"

#include <cstring>

#include "host/libraries/glib_functions.h"

namespace skarbo::host {

namespace {

struct Walk {
    int depth = 0;
    bool rootIsComponent = false;
    bool inId = false;
    bool seenId = false;
    std::string id;
};

void started(GMarkupParseContext*, const gchar* element, const gchar**, const gchar**, gpointer data, GError**) {
    auto& walk = *static_cast<Walk*>(data);
    ++walk.depth;
    if (walk.depth == 1) walk.rootIsComponent = std::strcmp(element, "component") == 0;
    // The root is at depth 1, so its own id opens at 2; `seenId` keeps a second id from being
    // appended to the first.
    if (walk.depth == 2 && walk.rootIsComponent && !walk.seenId && std::strcmp(element, "id") == 0) walk.inId = true;
}

void ended(GMarkupParseContext*, const gchar*, gpointer data, GError**) {
    auto& walk = *static_cast<Walk*>(data);
    // Depth is lowered last, so an element closing inside the id is still at 3 here and does not
    // end it.
    if (walk.inId && walk.depth == 2) {
        walk.inId = false;
        walk.seenId = true;
    }
    --walk.depth;
}

void textRead(GMarkupParseContext*, const gchar* text, gsize length, gpointer data, GError**) {
    auto& walk = *static_cast<Walk*>(data);
    // Appends because a child element splits the id's text into pieces; the child's own text, at
    // depth 3, is skipped.
    if (walk.inId && walk.depth == 2) walk.id.append(text, length);
}

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

std::optional<std::string> metainfoId(std::string_view xml) {
    const auto& loaded = glibFunctions();
    if (!loaded) return std::nullopt;
    const GlibFunctions& glib = *loaded;
    static const GMarkupParser parser = {started, ended, textRead, nullptr, nullptr};
    Walk walk;
    GMarkupParseContext* context =
        glib.markupParseContextNew(&parser, G_MARKUP_IGNORE_QUALIFIED, &walk, nullptr);
    GError* error = nullptr;
    // Ending the parse is what rejects a document that stops with elements still open.
    const bool parsed = glib.markupParseContextParse(context, xml.data(), static_cast<gssize>(xml.size()), &error) &&
                        glib.markupParseContextEndParse(context, &error);
    glib.clearError(&error);
    glib.markupParseContextFree(context);
    if (!parsed || !walk.seenId) return std::nullopt;
    std::string id = trimmed(walk.id);
    if (id.empty()) return std::nullopt;
    return id;
}

}  // namespace skarbo::host

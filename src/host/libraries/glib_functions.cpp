/*
 * Resolves the GLib entry points by name at run time into one process-wide table, which callers
 * get by reference together with the success or failure of the load.
 */
#include "host/libraries/glib_functions.h"

#include "host/libraries/shared_library.h"

namespace skarbo::host {

const Result<GlibFunctions>& glibFunctions() {
    // Loaded once, by whichever thread asks first; only read after that.
    static const Result<GlibFunctions> loaded =
        loadFunctionTable<GlibFunctions>("libglib-2.0.so.0", [](GlibFunctions& glib, const auto& bind) {
            // The string is looked up at run time and its address cast to the member's type, so a
            // name paired with the wrong member still compiles.
            bind(glib.free, "g_free");
            bind(glib.strfreev, "g_strfreev");
            bind(glib.errorFree, "g_error_free");
            bind(glib.clearError, "g_clear_error");
            bind(glib.keyFileNew, "g_key_file_new");
            bind(glib.keyFileFree, "g_key_file_free");
            bind(glib.keyFileLoadFromData, "g_key_file_load_from_data");
            bind(glib.keyFileHasGroup, "g_key_file_has_group");
            bind(glib.keyFileGetString, "g_key_file_get_string");
            bind(glib.keyFileGetLocaleString, "g_key_file_get_locale_string");
            bind(glib.shellParseArgv, "g_shell_parse_argv");
            bind(glib.markupParseContextNew, "g_markup_parse_context_new");
            bind(glib.markupParseContextParse, "g_markup_parse_context_parse");
            bind(glib.markupParseContextEndParse, "g_markup_parse_context_end_parse");
            bind(glib.markupParseContextFree, "g_markup_parse_context_free");
            bind(glib.filenameToUri, "g_filename_to_uri");
            // The first missing name ends the lookups: without g_filename_to_uri, this last bind
            // does nothing and the whole result is an error.
            bind(glib.computeChecksumForString, "g_compute_checksum_for_string");
        });
    return loaded;
}

}  // namespace skarbo::host

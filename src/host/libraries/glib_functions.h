#pragma once
// The functions of GLib that the reading of desktop entries, metainfo and
// thumbnail names uses, from GLib loaded the first time one is needed
// (shared_library.h says why). GLib's headers give the types.
#include <glib.h>

#include "host/error/result.h"

namespace skarbo::host {

struct GlibFunctions {
    decltype(&::g_free) free = nullptr;
    decltype(&::g_strfreev) strfreev = nullptr;
    decltype(&::g_error_free) errorFree = nullptr;
    decltype(&::g_clear_error) clearError = nullptr;
    decltype(&::g_key_file_new) keyFileNew = nullptr;
    decltype(&::g_key_file_free) keyFileFree = nullptr;
    decltype(&::g_key_file_load_from_data) keyFileLoadFromData = nullptr;
    decltype(&::g_key_file_has_group) keyFileHasGroup = nullptr;
    decltype(&::g_key_file_get_string) keyFileGetString = nullptr;
    decltype(&::g_key_file_get_locale_string) keyFileGetLocaleString = nullptr;
    decltype(&::g_shell_parse_argv) shellParseArgv = nullptr;
    decltype(&::g_markup_parse_context_new) markupParseContextNew = nullptr;
    decltype(&::g_markup_parse_context_parse) markupParseContextParse = nullptr;
    decltype(&::g_markup_parse_context_end_parse) markupParseContextEndParse = nullptr;
    decltype(&::g_markup_parse_context_free) markupParseContextFree = nullptr;
    decltype(&::g_filename_to_uri) filenameToUri = nullptr;
    decltype(&::g_compute_checksum_for_string) computeChecksumForString = nullptr;
};

// The functions, GLib loaded by the first call; the loader's reason when
// GLib cannot be loaded, which a reader takes as a file it cannot read.
const Result<GlibFunctions>& glibFunctions();

}  // namespace skarbo::host

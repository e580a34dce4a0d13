/*
 * Fills one process-wide table of GIO function pointers by symbol name; callers test the Result
 * before they use a pointer from it.
 */
#include "host/desktop/gio_functions.h"

#include "host/libraries/shared_library.h"

namespace skarbo::host {

// The static keeps a failure as well as a table: once loading has returned an error, later calls
// return that same error without another try.
const Result<GioFunctions>& gioFunctions() {
    // Loaded once, by whichever thread asks first; only read after that.
    // GObject and GLib come with it, and their functions are found through it.
    static const Result<GioFunctions> loaded =
        loadFunctionTable<GioFunctions>("libgio-2.0.so.0", [](GioFunctions& gio, const auto& bind) {
            // The compiler checks neither string against its field, so a pointer paired with
            // another function's name would be called with the wrong signature.
            bind(gio.objectUnref, "g_object_unref");
            bind(gio.typeCheckInstanceIsA, "g_type_check_instance_is_a");
            bind(gio.variantTypeEqual, "g_variant_type_equal");
            bind(gio.settingsSchemaSourceGetDefault, "g_settings_schema_source_get_default");
            bind(gio.settingsSchemaSourceLookup, "g_settings_schema_source_lookup");
            bind(gio.settingsSchemaHasKey, "g_settings_schema_has_key");
            bind(gio.settingsSchemaGetKey, "g_settings_schema_get_key");
            bind(gio.settingsSchemaKeyGetValueType, "g_settings_schema_key_get_value_type");
            // Schema lookups and key lookups each return a reference the caller owns, hence the
            // two unref functions.
            bind(gio.settingsSchemaKeyUnref, "g_settings_schema_key_unref");
            bind(gio.settingsSchemaUnref, "g_settings_schema_unref");
            bind(gio.settingsNewFull, "g_settings_new_full");
            bind(gio.settingsGetBoolean, "g_settings_get_boolean");
            bind(gio.appInfoGetDefaultForType, "g_app_info_get_default_for_type");
            // The name belongs to the app info, so callers copy it before objectUnref.
            bind(gio.appInfoGetName, "g_app_info_get_name");
            bind(gio.desktopAppInfoGetType, "g_desktop_app_info_get_type");
            bind(gio.desktopAppInfoGetCategories, "g_desktop_app_info_get_categories");
        });
    return loaded;
}

}  // namespace skarbo::host

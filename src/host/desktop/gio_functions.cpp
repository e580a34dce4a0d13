#include "host/desktop/gio_functions.h"

#include "host/libraries/shared_library.h"

namespace skarbo::host {

namespace {

Result<GioFunctions> loadGio() {
    // GObject and GLib come with it; their functions are found through it.
    auto library = SharedLibrary::load("libgio-2.0.so.0");
    if (!library) return std::move(library).error();
    GioFunctions gio;
    const char* missing = nullptr;
    const auto bind = [&](auto*& function, const char* name) {
        if (!missing && !library->bind(function, name)) missing = name;
    };
    bind(gio.objectUnref, "g_object_unref");
    bind(gio.typeCheckInstanceIsA, "g_type_check_instance_is_a");
    bind(gio.variantTypeEqual, "g_variant_type_equal");
    bind(gio.settingsSchemaSourceGetDefault, "g_settings_schema_source_get_default");
    bind(gio.settingsSchemaSourceLookup, "g_settings_schema_source_lookup");
    bind(gio.settingsSchemaHasKey, "g_settings_schema_has_key");
    bind(gio.settingsSchemaGetKey, "g_settings_schema_get_key");
    bind(gio.settingsSchemaKeyGetValueType, "g_settings_schema_key_get_value_type");
    bind(gio.settingsSchemaKeyUnref, "g_settings_schema_key_unref");
    bind(gio.settingsSchemaUnref, "g_settings_schema_unref");
    bind(gio.settingsNewFull, "g_settings_new_full");
    bind(gio.settingsGetBoolean, "g_settings_get_boolean");
    bind(gio.appInfoGetDefaultForType, "g_app_info_get_default_for_type");
    bind(gio.appInfoGetName, "g_app_info_get_name");
    bind(gio.desktopAppInfoGetType, "g_desktop_app_info_get_type");
    bind(gio.desktopAppInfoGetCategories, "g_desktop_app_info_get_categories");
    if (missing) return missingFunctionError(*library, missing);
    return gio;
}

}  // namespace

const Result<GioFunctions>& gioFunctions() {
    // Loaded once, by whichever thread asks first; only read after that.
    static const Result<GioFunctions> loaded = loadGio();
    return loaded;
}

}  // namespace skarbo::host

#pragma once
// The functions of GIO that the desktop's settings and its choice of file
// manager are read with, from GIO loaded the first time one of them is
// needed (host/libraries/shared_library.h). The window asks for neither
// before its first frame; linked, GIO and GObject were mapped, relocated and
// set up at every start, about a megabyte. GIO's headers give the types,
// and come first: they name struct members `signals`, which Qt's headers
// define as a macro.
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include "host/error/result.h"

namespace skarbo::host {

struct GioFunctions {
    decltype(&::g_object_unref) objectUnref = nullptr;
    decltype(&::g_type_check_instance_is_a) typeCheckInstanceIsA = nullptr;
    decltype(&::g_variant_type_equal) variantTypeEqual = nullptr;
    decltype(&::g_settings_schema_source_get_default) settingsSchemaSourceGetDefault = nullptr;
    decltype(&::g_settings_schema_source_lookup) settingsSchemaSourceLookup = nullptr;
    decltype(&::g_settings_schema_has_key) settingsSchemaHasKey = nullptr;
    decltype(&::g_settings_schema_get_key) settingsSchemaGetKey = nullptr;
    decltype(&::g_settings_schema_key_get_value_type) settingsSchemaKeyGetValueType = nullptr;
    decltype(&::g_settings_schema_key_unref) settingsSchemaKeyUnref = nullptr;
    decltype(&::g_settings_schema_unref) settingsSchemaUnref = nullptr;
    decltype(&::g_settings_new_full) settingsNewFull = nullptr;
    decltype(&::g_settings_get_boolean) settingsGetBoolean = nullptr;
    decltype(&::g_app_info_get_default_for_type) appInfoGetDefaultForType = nullptr;
    decltype(&::g_app_info_get_name) appInfoGetName = nullptr;
    decltype(&::g_desktop_app_info_get_type) desktopAppInfoGetType = nullptr;
    decltype(&::g_desktop_app_info_get_categories) desktopAppInfoGetCategories = nullptr;
};

// The functions, GIO loaded by the first call; the loader's reason when
// GIO cannot be loaded, which a reader takes as a setting it cannot read.
const Result<GioFunctions>& gioFunctions();

}  // namespace skarbo::host

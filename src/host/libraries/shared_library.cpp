/*
 * Wraps dlopen and dlsym: load turns a file name into a handle or an error, symbol looks names up
 * through that handle, and missingFunctionError words the error for a failed lookup.
 */
#include "host/libraries/shared_library.h"

#include <dlfcn.h>

#include <cerrno>

namespace skarbo::host {

Result<SharedLibrary> SharedLibrary::load(const std::string& fileName) {
    // RTLD_LOCAL: its symbols serve only the functions asked of it.
    void* handle = ::dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror clears its message when read, so one call is made and its result kept.
        const char* reason = ::dlerror();
        return Error{ErrorCode::system, ENOENT,
                     "The library " + fileName + " could not be loaded: " + (reason ? reason : "unknown reason")};
    }
    return SharedLibrary(handle, fileName);
}

void* SharedLibrary::symbol(const char* name) const { return ::dlsym(handle_, name); }

Error missingFunctionError(const SharedLibrary& library, const char* name) {
    return Error{ErrorCode::system, ENOENT, "The library " + library.fileName() + " has no function " + name + "."};
}

}  // namespace skarbo::host

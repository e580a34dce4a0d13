#pragma once
// A shared library loaded when a command first needs it rather than by the
// dynamic loader at every start. Libraries used only for AppImages (GLib,
// libsquashfs and the compressors under it) would otherwise cost every
// short command their loading and relocation, which is most of a small
// scan's time. A loaded library stays loaded for the life of the process.
#include <string>

#include "host/error/result.h"

namespace skarbo::host {

class SharedLibrary {
public:
    // The library of that file name (a soname such as "libglib-2.0.so.0"),
    // found as the dynamic loader finds its libraries; already loaded, the
    // same one. Its message names the library and the loader's reason.
    static Result<SharedLibrary> load(const std::string& fileName);

    // The address of the function `name`, or nullptr when the library has
    // none of that name.
    void* symbol(const char* name) const;

    // Points `function` at the library's function `name`; whether it has one.
    template <typename Function>
    bool bind(Function*& function, const char* name) const {
        function = reinterpret_cast<Function*>(symbol(name));
        return function != nullptr;
    }

    const std::string& fileName() const { return fileName_; }

private:
    SharedLibrary(void* handle, std::string fileName) : handle_(handle), fileName_(std::move(fileName)) {}
    void* handle_;
    std::string fileName_;
};

// The message of a library without one of the functions asked of it.
Error missingFunctionError(const SharedLibrary& library, const char* name);

// A table of the functions of the library `fileName`: `bindAll(table, bind)`
// calls `bind(table.member, "function")` for each of its members. The
// loader's reason, or the first function the library lacks, is the error.
template <typename Table, typename BindAll>
Result<Table> loadFunctionTable(const std::string& fileName, BindAll bindAll) {
    auto library = SharedLibrary::load(fileName);
    if (!library) return std::move(library).error();
    Table table;
    const char* missing = nullptr;
    bindAll(table, [&](auto*& function, const char* name) {
        if (!missing && !library->bind(function, name)) missing = name;
    });
    if (missing) return missingFunctionError(*library, missing);
    return table;
}

}  // namespace skarbo::host

#pragma once
// Cleaning up after interrupted writes, and mending a file whose write in
// place a power cut tore, from the copy aside that write left (copy_aside.h).
#include <functional>
#include <string_view>

#include "host/storage/open_folder.h"

namespace skarbo::host {

// Removes the temporary files that interrupted writes left in `folder`:
// hidden names of the form temporary_name.h describes, whose target name
// `isOwnTarget` accepts, last changed before this process started (a newer
// one may belong to a write still going on). Best effort: what cannot be
// read or removed is left. Returns how many were removed.
//
// Copies aside of writes in place (writeInPlace) are put back into their
// target first when `isDamaged` says the target's bytes need mending, and
// only when the target is still the very file they were written for and the
// mended bytes are whole again; they are applied in the order they were
// written. The copy files that interrupted runs left beside the folder
// (see AsideFile) go too, on the same terms.
int removeStaleTemporaryFiles(const OpenFolder& folder, const std::function<bool(std::string_view name)>& isOwnTarget,
                              const std::function<bool(std::string_view bytes)>& isDamaged = {});

}  // namespace skarbo::host

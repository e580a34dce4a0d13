/*
 * Recognises the error of a missing file and words the parts that messages are built from.
 */
#include "host/error/error.h"

#include <cerrno>
#include <system_error>

namespace skarbo::host {

// ENOENT alone does not suffice: an invalidLocation error may carry it too.
bool Error::missing() const { return code == ErrorCode::system && systemError == ENOENT; }

std::string systemReason(int systemError) { return std::generic_category().message(systemError); }

std::string quoted(std::string_view path) { return "“" + std::string(path) + "”"; }

}  // namespace skarbo::host

#pragma once
// What a failed host call said, for a test's failure output.
#include <string>

#include "host/error/result.h"

namespace skarbo::testing {

template <typename T>
std::string failureText(const host::Result<T>& result) {
    return result ? std::string() : result.error().message;
}

}  // namespace skarbo::testing

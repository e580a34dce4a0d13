#pragma once
// A host Error on its way up through a layer that reports by exception:
// what Result::value() throws when there is no value, as
// std::bad_expected_access does. what() is the message the user reads.
#include <stdexcept>
#include <utility>

#include "host/error/error.h"

namespace skarbo::host {

class Failure : public std::runtime_error {
public:
    explicit Failure(Error error) : std::runtime_error(error.message), error_(std::move(error)) {}
    const Error& error() const noexcept { return error_; }

private:
    Error error_;
};

}  // namespace skarbo::host

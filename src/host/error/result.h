#pragma once
// The value of a host call that can fail, or the Error that stopped it: a
// small stand-in for std::expected<T, Error>, which this compiler lacks,
// with only what the callers use.
#include <type_traits>
#include <utility>
#include <variant>

#include "host/error/error.h"
#include "host/error/failure.h"

namespace skarbo::host {

template <typename T>
class [[nodiscard]] Result {
    static_assert(!std::is_same_v<std::remove_cv_t<T>, Error>, "a Result of an Error says nothing");

public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // The value; throws Failure with the error when there is none. Of a
    // temporary, the value itself, so that `for (x : call().value())` reads
    // no Result that is gone.
    T& value() & { return ok() ? std::get<0>(state_) : fail(); }
    const T& value() const& { return ok() ? std::get<0>(state_) : fail(); }
    T value() && { return std::move(ok() ? std::get<0>(state_) : fail()); }

    template <typename U>
    T value_or(U&& fallback) const& {
        return ok() ? std::get<0>(state_) : static_cast<T>(std::forward<U>(fallback));
    }

    // Only when ok().
    T& operator*() & { return std::get<0>(state_); }
    const T& operator*() const& { return std::get<0>(state_); }
    T operator*() && { return std::get<0>(std::move(state_)); }
    T* operator->() { return &std::get<0>(state_); }
    const T* operator->() const { return &std::get<0>(state_); }

    // Only when !ok().
    const Error& error() const& { return std::get<1>(state_); }
    Error&& error() && { return std::get<1>(std::move(state_)); }

private:
    [[noreturn]] T& fail() const { throw Failure(std::get<1>(state_)); }

    std::variant<T, Error> state_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error)), failed_(true) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }

    // Throws Failure with the error when there is one.
    void value() const {
        if (failed_) throw Failure(error_);
    }

    // Only when !ok().
    const Error& error() const& { return error_; }
    Error&& error() && { return std::move(error_); }

private:
    Error error_;
    bool failed_ = false;
};

}  // namespace skarbo::host

#pragma once

#include <optional>
#include <string>
#include <utility>

namespace kradin {

// The error half of a Result: returned where a function cannot make its value.
template <typename Error> struct Failure {
    explicit Failure(Error reason) : error(std::move(reason)) {}
    Error error;
};
Failure(const char*)->Failure<std::string>;

// A value, or why there is none. Whatever reads or makes something returns one; an action that
// changes something returns bool and puts its reason into the message its caller shows.
template <typename T, typename Error = std::string> class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    template <typename E> Result(Failure<E> failure) : error_(std::move(failure.error)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    T& operator*() & { return *value_; }
    const T& operator*() const& { return *value_; }
    T&& operator*() && { return std::move(*value_); }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }

    // The value, where having none is allowed.
    std::optional<T> ToOptional() && { return std::move(value_); }

    // Why there is no value; meaningless on success.
    const Error& error() const { return error_; }

private:
    std::optional<T> value_;
    Error error_{};
};

} // namespace kradin

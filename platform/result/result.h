#pragma once

#include <optional>
#include <string>
#include <utility>

namespace kradin {

// What went wrong, for the callers and tests that choose by it. A module whose callers tell more
// kinds apart names them in an enum of its own (PuzzleReadError, SavedGameError, ...).
enum class Fault { CannotOpen, CannotRead, CannotWrite, Damaged, Refused, Unavailable };

// Why there is no value: its kind, and the message for the player (or author, or terminal),
// written once by the layer that knows what failed.
template <typename Kind = Fault> struct Failure {
    Kind kind{};
    std::string message;
};
// Failure{kind, message} takes its Kind from the kind, with compilers that deduce no aggregate's
// arguments by themselves (clang before 17).
template <typename Kind, typename Message> Failure(Kind, Message) -> Failure<Kind>;

// A value or its failure. Whatever reads or makes something returns one, and an action returns
// an Outcome; [[nodiscard]] keeps any caller from dropping either.
template <typename T, typename Kind = Fault> class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Failure<Kind> failure) : failure_(std::move(failure)) {}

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
    const Failure<Kind>& failure() const { return failure_; }
    Kind kind() const { return failure_.kind; }
    const std::string& message() const { return failure_.message; }

private:
    std::optional<T> value_;
    Failure<Kind> failure_;
};

// What an action returns: done, or why not.
struct Done {};
template <typename Kind = Fault> using Outcome = Result<Done, Kind>;

} // namespace kradin

#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace lettora {

// The result of an operation that finishes later: a value, or the error message of what went
// wrong (SQLite's message for database work).
template <typename T>
class Outcome {
public:
    static Outcome success(T value) { return Outcome(std::move(value), {}); }
    static Outcome failure(std::string error) { return Outcome(std::nullopt, std::move(error)); }

    bool ok() const { return value_.has_value(); }
    const T& value() const& {
        if (!value_) {
            throw std::logic_error("Outcome has no value: " + error_);
        }
        return *value_;
    }
    T&& value() && {
        if (!value_) {
            throw std::logic_error("Outcome has no value: " + error_);
        }
        return std::move(*value_);
    }
    const std::string& error() const { return error_; }

private:
    Outcome(std::optional<T> value, std::string error)
        : value_(std::move(value)), error_(std::move(error)) {}
    std::optional<T> value_;
    std::string error_;
};

template <>
class Outcome<void> {
public:
    static Outcome success() { return Outcome(true, {}); }
    static Outcome failure(std::string error) { return Outcome(false, std::move(error)); }

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

private:
    Outcome(bool ok, std::string error) : ok_(ok), error_(std::move(error)) {}
    bool ok_;
    std::string error_;
};

// Completion callbacks of asynchronous operations. They are always called on the thread that
// started the operation (the main thread), never from inside the call that started it.
template <typename T>
using Callback = std::function<void(Outcome<T>)>;

}  // namespace lettora

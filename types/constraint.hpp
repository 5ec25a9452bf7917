// A constraint on one setting: any value, or only the one given.
#pragma once

#include <cassert>   // assert
#include <optional>  // std::optional
#include <utility>   // std::move

namespace orbelin::types {

/// `Any` (no constraint) or `Only` one value. Default-constructed: `Any`.
template <typename T>
class Constraint {
 public:
  Constraint() = default;

  [[nodiscard]] static Constraint any() { return Constraint{}; }
  [[nodiscard]] static Constraint only(T value) {
    Constraint c;
    c.value_.emplace(std::move(value));
    return c;
  }

  [[nodiscard]] bool is_any() const noexcept { return !value_.has_value(); }
  [[nodiscard]] bool is_only() const noexcept { return value_.has_value(); }

  /// The held value of `Only`, or nullptr for `Any`.
  [[nodiscard]] const T* get() const noexcept { return value_ ? &*value_ : nullptr; }
  [[nodiscard]] T* get() noexcept { return value_ ? &*value_ : nullptr; }

  /// The held value; only for `Only`.
  [[nodiscard]] const T& value() const {
    assert(value_.has_value());
    return *value_;
  }

  friend bool operator==(const Constraint&, const Constraint&) = default;

 private:
  std::optional<T> value_;
};

}  // namespace orbelin::types

// The one structured notation of the diagnostic (debug) forms of domain values:
//   Name { field: value, other: value }   a structure or a variant with fields
//   Name(payload)                         a variant with one payload
//   Name                                  a unit variant
//   None / Some(value)                    an optional value
//   "text"                                a text, quoted and escaped
//   [a, b]                                a list
// Each value's form is built by its own debug function; these helpers only join
// forms, so a nested value reads the same wherever it appears.
#pragma once

#include <optional>     // std::optional
#include <string>       // std::string
#include <string_view>  // std::string_view
#include <utility>      // std::forward

namespace orbelin::types {

/// `text` in double quotes: a double quote, a backslash and control characters
/// (C0, DEL and C1) are escaped with a backslash (\n, \r, \t, \0, else \u{hex});
/// every other byte is kept.
[[nodiscard]] std::string debug_quoted(std::string_view text);

/// Name(payload).
[[nodiscard]] std::string debug_tuple(std::string_view name, std::string_view payload_form);

/// "None", or Some(value form).
template <class T, class Form>
[[nodiscard]] std::string debug_optional(const std::optional<T>& value, Form&& form) {
  if (!value) return "None";
  return debug_tuple("Some", std::forward<Form>(form)(*value));
}

/// A float as a diagnostic number: shortest round-trip digits, always with a
/// fraction or an exponent ("1.0", "0.25", "1e20"); NaN, inf and -inf by name.
[[nodiscard]] std::string debug_float(double value);

/// "true" or "false".
[[nodiscard]] std::string_view debug_bool(bool value);

/// Builds "Name { a: x, b: y }"; without fields it gives "Name".
class DebugStruct {
 public:
  explicit DebugStruct(std::string_view name);

  /// Appends one field with its value's form, already built.
  DebugStruct& field(std::string_view name, std::string_view value_form);
  [[nodiscard]] std::string finish() const;

 private:
  std::string text_;
  bool has_fields_ = false;
};

/// Builds "[a, b]" from the forms of the elements, in the order given.
class DebugList {
 public:
  DebugList& entry(std::string_view form);
  [[nodiscard]] std::string finish() const;

 private:
  std::string text_ = "[";
  bool has_entries_ = false;
};

}  // namespace orbelin::types

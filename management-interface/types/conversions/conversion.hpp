// What every conversion between wire messages and domain values shares.
//
// A conversion from the wire is an overload of `try_from_proto` taking the
// message by rvalue (it moves texts and lists out) and returning the domain
// value or a TypeConversionError with a fixed text; it tests the fields in a
// fixed order, stops at the first bad one and keeps no partial value.
#pragma once

#include <expected>  // std::expected, std::unexpected
#include <optional>  // std::optional
#include <string>    // std::string
#include <utility>   // std::move

#include "management_interface.pb.h"  // the generated wire messages
#include "orbelin/management/type_conversion_error.hpp"

namespace orbelin::management {

namespace proto = ::orbelin_daemon::management_interface;

template <class T>
using Converted = std::expected<T, TypeConversionError>;

/// The failure of a conversion, with its fixed text.
[[nodiscard]] inline std::unexpected<TypeConversionError> conversion_failure(std::string text) {
  return std::unexpected(TypeConversionError::invalid_argument(std::move(text)));
}

/// Moves an optional text field out of `message`: none when the field is absent.
/// (Asking for the mutable text first would mark it present.)
template <class Message>
[[nodiscard]] std::optional<std::string> take_optional_text(
    Message& message, bool (Message::*has)() const, std::string* (Message::*mutable_text)()) {
  if (!(message.*has)()) return std::nullopt;
  return std::move(*(message.*mutable_text)());
}

}  // namespace orbelin::management

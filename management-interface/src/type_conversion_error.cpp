/*
 * Holds the text of a failed type conversion; display puts a fixed sentence in front of it, and
 * debug quotes it inside InvalidArgument(...).
 */
#include "orbelin/management/type_conversion_error.hpp"

#include <fmt/format.h>

#include "types/debug_text.hpp"

namespace orbelin::management {

TypeConversionError TypeConversionError::invalid_argument(std::string text) {
  return TypeConversionError{std::move(text)};
}

std::string TypeConversionError::display() const {
  return fmt::format("Invalid argument for type conversion: {}", text_);
}

std::string TypeConversionError::debug() const {
  return fmt::format("InvalidArgument({})", types::debug_quoted(text_));
}

}  // namespace orbelin::management

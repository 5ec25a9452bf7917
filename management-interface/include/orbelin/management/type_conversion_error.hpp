#pragma once

#include <string>
#include <utility>

#include "orbelin/management/error_link.hpp"

namespace orbelin::management {

// The failure of a conversion from a wire message to a domain value. Its one
// variant, InvalidArgument, holds a fixed text naming what was wrong.
class TypeConversionError final : public ErrorLink {
 public:
  [[nodiscard]] static TypeConversionError invalid_argument(std::string text);

  // The text of InvalidArgument, such as "invalid tunnel state".
  [[nodiscard]] const std::string& text() const { return text_; }

  // "Invalid argument for type conversion: {text}".
  [[nodiscard]] std::string display() const override;
  // InvalidArgument("{text}"), the text quoted and escaped.
  [[nodiscard]] std::string debug() const override;

  friend bool operator==(const TypeConversionError& a, const TypeConversionError& b) {
    return a.text_ == b.text_;
  }

 private:
  explicit TypeConversionError(std::string text) : text_(std::move(text)) {}
  std::string text_;
};

}  // namespace orbelin::management

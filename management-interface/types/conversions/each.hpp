// Conversions of repeated wire fields, element by element in wire order; the
// first element that fails ends the conversion and no partial list is kept.
#pragma once

#include <functional>   // std::invoke_result_t
#include <string>       // std::string
#include <string_view>  // std::string_view
#include <type_traits>  // std::remove_cvref_t
#include <utility>      // std::move
#include <vector>       // std::vector

#include "management-interface/types/conversions/conversion.hpp"

namespace orbelin::management {

/// Every element of `items` through `convert`, which returns a Converted value.
template <class Range, class Convert>
[[nodiscard]] auto convert_each(Range& items, Convert convert)
    -> Converted<std::vector<typename std::invoke_result_t<Convert&, decltype(*items.begin())>::value_type>> {
  std::vector<typename std::invoke_result_t<Convert&, decltype(*items.begin())>::value_type> values;
  values.reserve(static_cast<std::size_t>(items.size()));
  for (auto&& item : items) {
    auto value = convert(item);
    if (!value) return std::unexpected(std::move(value.error()));
    values.push_back(std::move(*value));
  }
  return values;
}

/// Every text of `texts` through `parse`, which returns an optional or an
/// expected value; a text that does not parse fails with `failure`.
template <class Texts, class Parse>
[[nodiscard]] auto parse_each(const Texts& texts, Parse parse, std::string_view failure) {
  using Value = std::remove_cvref_t<decltype(*parse(std::string_view{}))>;
  return convert_each(texts, [&](const std::string& text) -> Converted<Value> {
    auto value = parse(text);
    if (!value) return conversion_failure(std::string{failure});
    return std::move(*value);
  });
}

}  // namespace orbelin::management

// A reply of a unary call and its conversion into a domain value.
#pragma once

#include <expected>  // std::expected, std::unexpected
#include <utility>   // std::declval, std::move

// Every conversion a reply may need, declared before the template below so
// that its call sees them all.
#include "management-interface/types/conversions/access_method.hpp"
#include "management-interface/types/conversions/device.hpp"
#include "management-interface/types/conversions/relay_list.hpp"
#include "management-interface/types/conversions/settings.hpp"
#include "management-interface/types/conversions/tunnel_state.hpp"
#include "management-interface/types/conversions/version.hpp"
#include "orbelin/management/management_error.hpp"

namespace orbelin::management::detail {

/// A converted reply; a conversion failure becomes InvalidResponse carrying it.
template <class T>
std::expected<T, ManagementError> reply_value(Converted<T>&& value) {
  if (!value) return std::unexpected(ManagementError::invalid_response(std::move(value.error())));
  return std::move(*value);
}

/// A failed call stays as it is; a reply is converted as above.
template <class Reply>
auto converted(std::expected<Reply, ManagementError> reply)
    -> std::expected<typename decltype(try_from_proto(std::declval<Reply&&>()))::value_type,
                     ManagementError> {
  if (!reply) return std::unexpected(std::move(reply.error()));
  return reply_value(try_from_proto(std::move(*reply)));
}

}  // namespace orbelin::management::detail

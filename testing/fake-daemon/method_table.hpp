// The management service's methods as the fake daemon serves them.
#pragma once

#include <cstddef>      // std::size_t
#include <optional>     // std::optional
#include <span>         // std::span
#include <string>       // std::string
#include <string_view>  // std::string_view

#include "orbelin/management/method.hpp"  // Method, MethodKind, method_path

namespace orbelin::testing {

/// The methods, their kinds and paths are the client's own (one table for both sides).
using Method = management::Method;
using MethodKind = management::MethodKind;
using management::kMethodCount;
using management::kServicePathPrefix;
using management::method_kind;
using management::method_name;
/// The gRPC path of a method: the service prefix followed by its name.
using management::method_path;

struct MethodInfo {
  Method method;
  std::string_view name;  // e.g. "SetAllowLan"
  MethodKind kind;
};

/// Every method in declaration order; entry i describes the method whose value is i.
[[nodiscard]] std::span<const MethodInfo, kMethodCount> methods() noexcept;

[[nodiscard]] const MethodInfo& method_info(Method method) noexcept;

/// The method a gRPC path names; none for a path outside the service or an unknown name.
[[nodiscard]] std::optional<Method> method_from_path(std::string_view path) noexcept;

}  // namespace orbelin::testing

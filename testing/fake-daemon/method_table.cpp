/*
 * Builds a table of MethodInfo rows once, indexed by each Method's numeric value, from the
 * management library's name and kind lookups. Lookups by enum or by gRPC path are then answered
 * from that table.
 */
#include "testing/fake-daemon/method_table.hpp"

#include <array>    // std::array
#include <cassert>  // assert

namespace orbelin::testing {
namespace {

const std::array<MethodInfo, kMethodCount>& table() noexcept {
  static const std::array<MethodInfo, kMethodCount> rows = [] {
    std::array<MethodInfo, kMethodCount> made{};
    for (std::size_t i = 0; i < kMethodCount; ++i) {
      const auto method = static_cast<Method>(i);
      made[i] = MethodInfo{method, method_name(method), method_kind(method)};
    }
    return made;
  }();
  return rows;
}

}  // namespace

std::span<const MethodInfo, kMethodCount> methods() noexcept { return table(); }

const MethodInfo& method_info(Method method) noexcept {
  const auto index = static_cast<std::size_t>(method);
  // The assert catches an out-of-range value cast into Method, but only in builds without NDEBUG.
  assert(index < kMethodCount);
  return table()[index];
}

std::optional<Method> method_from_path(std::string_view path) noexcept {
  if (!path.starts_with(kServicePathPrefix)) return std::nullopt;
  path.remove_prefix(kServicePathPrefix.size());
  // Linear search over the rows for an exact match, so "setAllowLan" or "SetAllowLanX" finds
  // nothing.
  for (const MethodInfo& info : table()) {
    if (info.name == path) return info.method;
  }
  return std::nullopt;
}

}  // namespace orbelin::testing

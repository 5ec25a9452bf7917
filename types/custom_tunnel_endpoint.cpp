/*
 * Builds a PrivateKey only from a byte string of exactly 32 bytes, and gives a debug form that
 * never includes the key bytes.
 */
#include "types/custom_tunnel_endpoint.hpp"

#include <algorithm>  // std::copy

namespace orbelin::types {

std::optional<PrivateKey> PrivateKey::from_bytes(std::string_view bytes) noexcept {
  if (bytes.size() != kSize) return std::nullopt;
  Bytes key{};
  std::copy(bytes.begin(), bytes.end(), key.begin());
  return PrivateKey{key};
}

std::string debug(const PrivateKey& /*key*/) { return "PrivateKey(<redacted>)"; }

}  // namespace orbelin::types

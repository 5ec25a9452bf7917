/*
 * Builds keys from raw bytes and renders them as base64; display and debug give the same padded
 * text.
 */
#include "types/public_key.hpp"

#include <algorithm>  // std::copy

#include "platform/text/base64.hpp"

namespace orbelin::types {

std::optional<PublicKey> PublicKey::from_bytes(std::string_view bytes) noexcept {
  // Length is checked first, so the copy never writes past the 32-byte array.
  if (bytes.size() != kSize) return std::nullopt;
  Bytes key{};
  std::copy(bytes.begin(), bytes.end(), key.begin());
  return PublicKey(key);
}

std::string PublicKey::to_base64() const { return text::base64_encode(bytes_); }

std::string display(const PublicKey& key) { return key.to_base64(); }

std::string debug(const PublicKey& key) { return key.to_base64(); }

}  // namespace orbelin::types

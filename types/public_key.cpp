#include "types/public_key.hpp"

#include <algorithm>  // std::copy

namespace orbelin::types {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64(const PublicKey::Bytes& bytes) {
  std::string out;
  out.reserve(44);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const unsigned group = (unsigned{bytes[i]} << 16) | (unsigned{bytes[i + 1]} << 8) | bytes[i + 2];
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += kAlphabet[(group >> 6) & 63];
    out += kAlphabet[group & 63];
  }
  // 32 bytes leave two over: three characters and one "=".
  const unsigned group = (unsigned{bytes[i]} << 16) | (unsigned{bytes[i + 1]} << 8);
  out += kAlphabet[(group >> 18) & 63];
  out += kAlphabet[(group >> 12) & 63];
  out += kAlphabet[(group >> 6) & 63];
  out += '=';
  return out;
}

}  // namespace

std::optional<PublicKey> PublicKey::from_bytes(std::string_view bytes) noexcept {
  if (bytes.size() != kSize) return std::nullopt;
  Bytes key{};
  std::copy(bytes.begin(), bytes.end(), key.begin());
  return PublicKey(key);
}

std::string PublicKey::to_base64() const { return base64(bytes_); }

std::string display(const PublicKey& key) { return key.to_base64(); }

std::string debug(const PublicKey& key) { return key.to_base64(); }

}  // namespace orbelin::types

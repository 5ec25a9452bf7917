/*
 * Maps Shadowsocks cipher names and their aliases to stored names through a static lookup table,
 * checks SOCKS5 credentials by length, and gives an access method id its text form. Each
 * ShadowsocksCipher made here holds a view of a stored name in that table, so ciphers compare by
 * stored name.
 */
#include "types/access_method.hpp"

#include <array>    // std::array
#include <utility>  // std::move

#include "platform/unicode/case_mapping.hpp"

namespace orbelin::types {
namespace {

// One table row holds the lower-cased name the parser matches exactly and the name the resulting
// cipher keeps.
struct CipherName {
  std::string_view accepted;
  std::string_view stored;
};

// Every name the daemon accepts, already lower-cased, with the name it keeps.
// The stored names are the 38 ciphers it knows; the others are aliases.
constexpr std::array<CipherName, 46> kCipherNames{{
    {"", "table"},
    {"table", "table"},
    {"none", "none"},
    {"plain", "none"},
    {"rc4-md5", "rc4-md5"},
    {"aes-128-ctr", "aes-128-ctr"},
    {"aes-192-ctr", "aes-192-ctr"},
    {"aes-256-ctr", "aes-256-ctr"},
    {"aes-128-cfb", "aes-128-cfb"},
    {"aes-128-cfb128", "aes-128-cfb"},
    {"aes-192-cfb", "aes-192-cfb"},
    {"aes-192-cfb128", "aes-192-cfb"},
    {"aes-256-cfb", "aes-256-cfb"},
    {"aes-256-cfb128", "aes-256-cfb"},
    {"aes-128-cfb1", "aes-128-cfb1"},
    {"aes-128-cfb8", "aes-128-cfb8"},
    {"aes-192-cfb1", "aes-192-cfb1"},
    {"aes-192-cfb8", "aes-192-cfb8"},
    {"aes-256-cfb1", "aes-256-cfb1"},
    {"aes-256-cfb8", "aes-256-cfb8"},
    {"aes-128-ofb", "aes-128-ofb"},
    {"aes-192-ofb", "aes-192-ofb"},
    {"aes-256-ofb", "aes-256-ofb"},
    {"camellia-128-ctr", "camellia-128-ctr"},
    {"camellia-192-ctr", "camellia-192-ctr"},
    {"camellia-256-ctr", "camellia-256-ctr"},
    {"camellia-128-cfb", "camellia-128-cfb"},
    {"camellia-128-cfb128", "camellia-128-cfb"},
    {"camellia-192-cfb", "camellia-192-cfb"},
    {"camellia-192-cfb128", "camellia-192-cfb"},
    {"camellia-256-cfb", "camellia-256-cfb"},
    {"camellia-256-cfb128", "camellia-256-cfb"},
    {"camellia-128-cfb1", "camellia-128-cfb1"},
    {"camellia-128-cfb8", "camellia-128-cfb8"},
    {"camellia-192-cfb1", "camellia-192-cfb1"},
    {"camellia-192-cfb8", "camellia-192-cfb8"},
    {"camellia-256-cfb1", "camellia-256-cfb1"},
    {"camellia-256-cfb8", "camellia-256-cfb8"},
    {"camellia-128-ofb", "camellia-128-ofb"},
    {"camellia-192-ofb", "camellia-192-ofb"},
    {"camellia-256-ofb", "camellia-256-ofb"},
    {"rc4", "rc4"},
    {"chacha20-ietf", "chacha20-ietf"},
    {"aes-128-gcm", "aes-128-gcm"},
    {"aes-256-gcm", "aes-256-gcm"},
    {"chacha20-ietf-poly1305", "chacha20-ietf-poly1305"},
}};

}  // namespace

std::string display(const AccessMethodId& id) { return id.uuid.to_string(); }

std::optional<ShadowsocksCipher> ShadowsocksCipher::from_name(std::string_view name) {
  // Lower-casing first lets "AES-256-GCM" match; nothing is trimmed, so a name with a space
  // matches no row.
  const std::string lowered = unicode::to_lower(name);
  // This is a linear scan in which the first row whose accepted name equals the input decides; for
  // example, "aes-128-cfb128" yields "aes-128-cfb".
  for (const CipherName& entry : kCipherNames) {
    if (entry.accepted == lowered) return ShadowsocksCipher{entry.stored};
  }
  return std::nullopt;
}

std::optional<SocksAuth> SocksAuth::try_new(std::string username, std::string password) {
  // Lengths are counted in bytes, not characters: 255 bytes pass, while 256 bytes or an empty text
  // fail.
  const auto valid = [](const std::string& text) { return !text.empty() && text.size() <= 255; };
  // Both texts are checked before either is moved, so a rejected call returns none without
  // building an object.
  if (!valid(username) || !valid(password)) return std::nullopt;
  return SocksAuth{std::move(username), std::move(password)};
}

SocksAuth::SocksAuth(std::string username, std::string password)
    : username_(std::move(username)), password_(std::move(password)) {}

}  // namespace orbelin::types

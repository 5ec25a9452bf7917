// A WireGuard public key: exactly 32 bytes.
#pragma once

#include <array>        // std::array
#include <cstddef>      // std::byte
#include <cstdint>      // std::uint8_t
#include <optional>     // std::optional
#include <string>       // std::string
#include <string_view>  // std::string_view

namespace orbelin::types {

class PublicKey {
 public:
  static constexpr std::size_t kSize = 32;
  using Bytes = std::array<std::uint8_t, kSize>;

  /// The all-zero key.
  constexpr PublicKey() noexcept = default;
  constexpr explicit PublicKey(const Bytes& bytes) noexcept : bytes_(bytes) {}

  /// The key held by `bytes`, or none unless it holds exactly 32 bytes.
  [[nodiscard]] static std::optional<PublicKey> from_bytes(std::string_view bytes) noexcept;

  [[nodiscard]] constexpr const Bytes& bytes() const noexcept { return bytes_; }

  /// Standard base64 of the 32 bytes with its "=" padding: always 44 characters.
  [[nodiscard]] std::string to_base64() const;

  friend constexpr bool operator==(const PublicKey&, const PublicKey&) = default;

 private:
  Bytes bytes_{};
};

/// The base64 text; the debug form is the same text, unquoted.
[[nodiscard]] std::string display(const PublicKey& key);
[[nodiscard]] std::string debug(const PublicKey& key);

}  // namespace orbelin::types

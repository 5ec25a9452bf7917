// The MTU entry of the VPN settings page: the text the user types, how it is
// edited and how it is read as an MTU.
#pragma once

#include <cstddef>      // std::size_t
#include <cstdint>      // std::uint16_t
#include <expected>     // std::expected
#include <optional>     // std::optional
#include <string>       // std::string
#include <string_view>  // std::string_view

namespace orbelin::app {

/// The MTUs the daemon accepts, both ends included.
inline constexpr std::uint16_t kMinMtu = 1280;
inline constexpr std::uint16_t kMaxMtu = 1420;
/// The longest entry the keys type, in bytes: four digits.
inline constexpr std::size_t kMtuMaxChars = 4;
/// Why a text is not an MTU at all.
inline constexpr std::string_view kMtuNotANumberText = "MTU must be a number between 0 and 65535";

/// The editable MTU text. Empty stands for no MTU (the daemon's own choice).
class SettingsPageState {
 public:
  [[nodiscard]] std::string mtu_text() const { return mtu_text_; }
  /// Appends `c` while the text holds at most 3 bytes; otherwise nothing.
  void mtu_push_char(char32_t c);
  /// Removes the last character; nothing on an empty text.
  void mtu_backspace();
  /// The value in decimal, or the empty text for none.
  void set_mtu_text(std::optional<std::uint16_t> mtu);

  friend bool operator==(const SettingsPageState&, const SettingsPageState&) = default;

 private:
  std::string mtu_text_;
};

/// The MTU a text names: none for the empty text, else an optional "+" and
/// decimal digits (leading zeros allowed) up to 65535. Anything else, a lone
/// sign included, is kMtuNotANumberText.
[[nodiscard]] std::expected<std::optional<std::uint16_t>, std::string_view> parse_mtu(
    std::string_view text);

/// Whether `mtu` lies in kMinMtu..=kMaxMtu.
[[nodiscard]] constexpr bool mtu_in_range(std::uint16_t mtu) noexcept {
  return mtu >= kMinMtu && mtu <= kMaxMtu;
}

/// "MTU {mtu} is outside the valid range 1280..=1420".
[[nodiscard]] std::string mtu_out_of_range_text(std::uint16_t mtu);

}  // namespace orbelin::app

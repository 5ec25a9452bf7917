/*
 * Edits the MTU entry's text, fills it from a held MTU, and parses a text into an optional 16-bit
 * MTU.
 */
#include "orbelin-tui/app/settings/mtu_entry.hpp"

#include <charconv>  // std::from_chars

#include <fmt/format.h>

#include "platform/unicode/utf8.hpp"

namespace orbelin::app {

void SettingsPageState::mtu_push_char(char32_t c) {
  // The cap counts bytes before appending, so a two-byte character added at three bytes makes five
  // bytes; at four bytes or more, nothing is added.
  if (mtu_text_.size() >= kMtuMaxChars) return;
  unicode::append_utf8(mtu_text_, c);
}

void SettingsPageState::mtu_backspace() { unicode::pop_back_code_point(mtu_text_); }

void SettingsPageState::set_mtu_text(std::optional<std::uint16_t> mtu) {
  mtu_text_ = mtu ? fmt::format("{}", *mtu) : std::string{};
}

std::expected<std::optional<std::uint16_t>, std::string_view> parse_mtu(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text.front() == '+') text.remove_prefix(1);
  // from_chars alone would stop at the first non-digit and take the digits before it.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::unexpected(kMtuNotANumberText);
  }
  std::uint16_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Values above 65535 make from_chars report out of range, so they get the same error as
  // non-digits.
  if (error != std::errc{} || end != text.data() + text.size())
    return std::unexpected(kMtuNotANumberText);
  return value;
}

std::string mtu_out_of_range_text(std::uint16_t mtu) {
  return fmt::format("MTU {} is outside the valid range {}..={}", mtu, kMinMtu, kMaxMtu);
}

}  // namespace orbelin::app

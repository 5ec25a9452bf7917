/*
 * Turns the text typed into a modal into the value to send, or into the message of the first rule
 * it breaks. Each check returns at its first failure, so the order of the checks decides which
 * message the user sees. Every check except check_pid trims the input with
 * unicode::trim_white_space first. The numeric checks share digits_value, which accepts only ASCII
 * digits up to a bound the caller gives, so each caller handles its own sign. No state is kept
 * between calls.
 */
#include "orbelin-tui/tui/modals/validation.hpp"

#include <algorithm>     // std::ranges::all_of
#include <charconv>      // std::from_chars
#include <cstdint>       // std::uint64_t
#include <limits>        // std::numeric_limits
#include <system_error>  // std::errc

#include <fmt/format.h>

#include "platform/unicode/trim.hpp"

namespace orbelin::tui::modals {
namespace {

// Also true for an empty view, so every caller tests for emptiness before it relies on this.
bool all_digits(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// The value of a run of ASCII digits (at least one, leading zeros allowed), when it is
// at most `most`.
std::optional<std::uint64_t> digits_value(std::string_view digits, std::uint64_t most) {
  // Only ASCII digits reach from_chars, so no sign, space or other script's digit is parsed.
  // Leading zeros pass, so "0443" gives 443.
  if (digits.empty() || !all_digits(digits)) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // A run too long for 64 bits, such as 23 nines, makes from_chars report an error. It then gives
  // none, the same as a value above `most`.
  if (error != std::errc{} || end != digits.data() + digits.size() || value > most) return std::nullopt;
  return value;
}

}  // namespace

std::expected<std::string, Rejection> check_account_number(std::string_view input) {
  const std::string_view number = unicode::trim_white_space(input);
  if (number.empty()) return std::unexpected("Account number cannot be empty");
  // The digit check comes before the length check, so "1234 5678" is reported as not digits even
  // though it is also too short.
  if (!all_digits(number)) return std::unexpected("Account number must contain only digits");
  if (number.size() != 16) return std::unexpected("Account number must be exactly 16 digits");
  return std::string(number);
}

std::expected<std::optional<std::uint16_t>, Rejection> check_port(std::string_view input) {
  std::string_view text = unicode::trim_white_space(input);
  // Blank input is accepted as "no port", not rejected.
  if (text.empty()) return std::nullopt;
  // Only one '+' is removed, so "++80" fails in digits_value. A lone "+" leaves an empty view and
  // gets the range message.
  if (text.front() == '+') text.remove_prefix(1);
  const std::optional<std::uint64_t> value = digits_value(text, std::numeric_limits<std::uint16_t>::max());
  if (!value) return std::unexpected("Port must be a number between 1 and 65535");
  // Zero is tested after parsing, so "000" and "+0" also get this message instead of the range
  // one.
  if (*value == 0) return std::unexpected("Port 0 is reserved; use 1..65535");
  // The cast keeps the value, since digits_value capped it at 65535.
  return static_cast<std::uint16_t>(*value);
}

std::expected<std::string, Rejection> check_voucher_code(std::string_view input) {
  const std::string_view code = unicode::trim_white_space(input);
  if (code.empty()) return std::unexpected("Voucher code cannot be empty");
  return std::string(code);
}

std::expected<net::IpAddr, Rejection> check_dns_server(std::string_view input) {
  const std::string_view text = unicode::trim_white_space(input);
  // There is no empty check here: blank input fails to parse, and the message quotes the trimmed
  // text as ''.
  const auto address = net::IpAddr::parse(text);
  if (!address) return std::unexpected(fmt::format("'{}' is not a valid IPv4 or IPv6 address", text));
  return *address;
}

std::expected<std::int32_t, Rejection> check_pid(std::string_view input) {
  // Unlike the other checks, this text is not trimmed, so " 42" is rejected.
  std::string_view digits = input;
  const bool negative = !digits.empty() && digits.front() == '-';
  // Only one sign is dropped: "+-1" leaves "-1", which digits_value rejects as not all digits.
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  // The magnitude of the most negative value is one more than the largest positive one.
  const std::uint64_t most = std::uint64_t{std::numeric_limits<std::int32_t>::max()} + (negative ? 1U : 0U);
  const std::optional<std::uint64_t> magnitude = digits_value(digits, most);
  if (!magnitude) return std::unexpected("PID must be a numeric integer");
  // With '-' the bound is 2147483648, so "-2147483648" parses and gets this message, while
  // "-2147483649" exceeds the bound and gets the numeric one. Past this line the magnitude is at
  // most 2147483647, so the cast keeps it.
  if (negative || *magnitude == 0) return std::unexpected("PID must be a positive integer");
  return static_cast<std::int32_t>(*magnitude);
}

std::expected<types::RelayOverride, Rejection> check_relay_override(const RelayOverrideModal& form) {
  const std::string_view hostname = unicode::trim_white_space(form.hostname);
  if (hostname.empty()) return std::unexpected("Hostname is required");
  const std::string_view ipv4 = unicode::trim_white_space(form.ipv4);
  const std::string_view ipv6 = unicode::trim_white_space(form.ipv6);
  if (ipv4.empty() && ipv6.empty()) {
    return std::unexpected(
        "Provide at least one of IPv4 or IPv6. To remove an existing override, use [Remove] on its row.");
  }
  // Both addresses start unset, and a blank field leaves its address unset.
  types::RelayOverride result{std::string(hostname), std::nullopt, std::nullopt};
  if (!ipv4.empty()) {
    const auto address = net::Ipv4Addr::parse(ipv4);
    // IPv4 is parsed before IPv6, so when both are bad only the IPv4 text is named.
    if (!address) return std::unexpected(fmt::format("`{}` is not a valid IPv4 address", ipv4));
    result.ipv4_addr_in = *address;
  }
  if (!ipv6.empty()) {
    const auto address = net::Ipv6Addr::parse(ipv6);
    if (!address) return std::unexpected(fmt::format("`{}` is not a valid IPv6 address", ipv6));
    result.ipv6_addr_in = *address;
  }
  return result;
}

}  // namespace orbelin::tui::modals

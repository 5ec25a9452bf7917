// What the modals accept: each check turns the typed text into the value to send, or gives
// the notification text of the first check it fails. Pure; nothing is sent from here.
#pragma once

#include <cstdint>      // std::int32_t, std::uint16_t
#include <expected>     // std::expected
#include <optional>     // std::optional
#include <string>       // std::string
#include <string_view>  // std::string_view

#include "orbelin-tui/tui/modals/modal.hpp"
#include "platform/net/ip_addr.hpp"
#include "types/relay_override.hpp"

namespace orbelin::tui::modals {

/// The text the user is shown for rejected input.
using Rejection = std::string;

/// The trimmed account number: 16 digits.
[[nodiscard]] std::expected<std::string, Rejection> check_account_number(std::string_view input);

/// The trimmed port: none (blank, any port) or 1 to 65535, an optional "+" and leading zeros
/// allowed.
[[nodiscard]] std::expected<std::optional<std::uint16_t>, Rejection> check_port(std::string_view input);

/// The trimmed voucher code, not empty.
[[nodiscard]] std::expected<std::string, Rejection> check_voucher_code(std::string_view input);

/// The trimmed text as an IPv4 or IPv6 address, without brackets.
[[nodiscard]] std::expected<net::IpAddr, Rejection> check_dns_server(std::string_view input);

/// The untrimmed text as a signed 32-bit decimal with an optional sign, above 0.
[[nodiscard]] std::expected<std::int32_t, Rejection> check_pid(std::string_view input);

/// The override to send: the trimmed hostname with at least one of the trimmed addresses;
/// an empty address text leaves that address out.
[[nodiscard]] std::expected<types::RelayOverride, Rejection> check_relay_override(const RelayOverrideModal& form);

}  // namespace orbelin::tui::modals

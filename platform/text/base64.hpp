// Standard base64 (RFC 4648 section 4: "A-Z", "a-z", "0-9", "+", "/", padded
// with "="), as WireGuard keys are written: 32 bytes are always 44 characters.
#pragma once

#include <cstdint>      // std::uint8_t
#include <optional>     // std::optional
#include <span>         // std::span
#include <string>       // std::string
#include <string_view>  // std::string_view
#include <vector>       // std::vector

namespace orbelin::text {

/// The padded encoding of `bytes`.
[[nodiscard]] std::string base64_encode(std::span<const std::uint8_t> bytes);
/// The same for bytes held in a string (as protobuf `bytes` fields are).
[[nodiscard]] std::string base64_encode(std::string_view bytes);

/// Strict decoding: the length is a multiple of 4, every character is of the
/// alphabet, "=" appears only as the last one or two characters of the text,
/// and the unused bits before the padding are zero (so each byte string has
/// exactly one accepted text). No spaces, no line breaks, no URL-safe
/// alphabet. None for anything else.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text);

}  // namespace orbelin::text

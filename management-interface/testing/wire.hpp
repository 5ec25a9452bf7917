// Hand-built protobuf bytes for tests, written field by field from the message
// tables and independent of the generated code, so that a wrong field number
// or type in the schema shows up as a failing test.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

namespace orbelin::management::testing {

/// Bytes from hex digits; blanks between them are ignored ("0a 03 61 62 63").
inline std::string hex(std::string_view digits) {
  std::string out;
  int high = -1;
  for (const char c : digits) {
    int value = -1;
    if (c >= '0' && c <= '9') value = c - '0';
    if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    if (value < 0) continue;
    if (high < 0) {
      high = value;
    } else {
      out.push_back(static_cast<char>(high * 16 + value));
      high = -1;
    }
  }
  return out;
}

inline std::string varint(std::uint64_t value) {
  std::string out;
  while (value >= 0x80) {
    out.push_back(static_cast<char>((value & 0x7f) | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<char>(value));
  return out;
}

inline std::string key(std::uint32_t number, std::uint32_t wire_type) {
  return varint((std::uint64_t{number} << 3) | wire_type);
}

/// A varint field; a negative int32 is sign-extended to ten bytes, as on the wire.
inline std::string field_varint(std::uint32_t number, std::int64_t value) {
  return key(number, 0) + varint(static_cast<std::uint64_t>(value));
}

/// A length-delimited field: a string, bytes, a sub-message or a packed run.
inline std::string field_bytes(std::uint32_t number, std::string_view payload) {
  return key(number, 2) + varint(payload.size()) + std::string(payload);
}

inline std::string field_fixed64(std::uint32_t number, std::uint64_t value) {
  std::string out = key(number, 1);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
  return out;
}

inline std::string field_double(std::uint32_t number, double value) {
  return field_fixed64(number, std::bit_cast<std::uint64_t>(value));
}

}  // namespace orbelin::management::testing

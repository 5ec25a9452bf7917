/*
 * Encodes bytes as padded base64 and decodes strictly, refusing misplaced padding and nonzero
 * unused bits. A reverse table built at compile time maps each byte to its alphabet index or -1.
 * Encoding splits each 3 bytes into four 6-bit indices. Decoding shifts 6 bits per character into
 * an accumulator that emits a byte whenever it holds 8.
 */
#include "platform/text/base64.hpp"

#include <array>    // std::array
#include <cstddef>  // std::size_t

namespace orbelin::text {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> make_values() {
  std::array<std::int8_t, 256> values{};
  values.fill(-1);
  for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
    values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  }
  return values;
}

constexpr auto kValues = make_values();

std::string encode(const std::uint8_t* data, std::size_t size) {
  std::string out;
  // Each started group of 3 bytes takes 4 characters, e.g. 4 bytes reserve (6 / 3) * 4 = 8.
  out.reserve((size + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= size; i += 3) {
    const std::uint32_t group = (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8) | data[i + 2];
    out.push_back(kAlphabet[(group >> 18) & 63]);
    out.push_back(kAlphabet[(group >> 12) & 63]);
    out.push_back(kAlphabet[(group >> 6) & 63]);
    out.push_back(kAlphabet[group & 63]);
  }
  const std::size_t rest = size - i;
  if (rest > 0) {
    // A 1-byte tail yields 2 characters plus "==", and a 2-byte tail yields 3 plus "=". For
    // example, "f" (0x66) gives "Zg==".
    const std::uint32_t group = (std::uint32_t{data[i]} << 16) | (rest == 2 ? std::uint32_t{data[i + 1]} << 8 : 0);
    out.push_back(kAlphabet[(group >> 18) & 63]);
    out.push_back(kAlphabet[(group >> 12) & 63]);
    out.push_back(rest == 2 ? kAlphabet[(group >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

}  // namespace

std::string base64_encode(std::span<const std::uint8_t> bytes) { return encode(bytes.data(), bytes.size()); }

std::string base64_encode(std::string_view bytes) {
  return encode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  // Only the last one or two characters can be padding. A non-empty text here is at least 4 long,
  // so text[size - 2] is in range.
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;

  std::vector<std::uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  const std::size_t data_chars = text.size() - padding;
  std::uint32_t bits = 0;
  int bit_count = 0;
  for (std::size_t i = 0; i < data_chars; ++i) {
    const auto value = kValues[static_cast<unsigned char>(text[i])];
    if (value < 0) return std::nullopt;  // also a "=" before the padding
    bits = (bits << 6) | static_cast<std::uint32_t>(value);
    bit_count += 6;
    if (bit_count >= 8) {
      bit_count -= 8;
      out.push_back(static_cast<std::uint8_t>(bits >> bit_count));
      // Keeps only the bits not yet emitted. For example, two characters give 12 bits: one byte
      // goes out and 4 bits are kept, and at most 4 ever carry over.
      bits &= (1U << bit_count) - 1;
    }
  }
  // What remains are the unused low bits of the last character.
  if (bits != 0) return std::nullopt;
  return out;
}

}  // namespace orbelin::text

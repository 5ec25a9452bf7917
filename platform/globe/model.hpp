// The globe's world geometry and the decoding of its compressed form.
#pragma once

#include <array>        // std::array
#include <cstddef>      // std::size_t
#include <cstdint>      // std::uint8_t, std::uint32_t
#include <expected>     // std::expected
#include <span>         // std::span
#include <string_view>  // std::string_view
#include <vector>       // std::vector

namespace orbelin::globe {

// A point on (or near) the unit sphere: x towards latitude 0 longitude 0, y towards
// latitude 0 longitude 90 east, z towards the north pole.
struct Vec3 {
  float x = 0.0F;
  float y = 0.0F;
  float z = 0.0F;

  friend constexpr bool operator==(const Vec3&, const Vec3&) = default;
};

// Land and coastlines of the whole world. Every index is below vertices.size(); each
// triangle runs counter-clockwise seen from outside the globe; coastline i is
// contour_indices[contour_ends[i - 1] .. contour_ends[i]) (from 0 for the first), at
// least two indices long.
struct Model {
  std::vector<Vec3> vertices;
  std::vector<std::array<std::uint32_t, 3>> triangles;
  std::vector<std::uint32_t> contour_indices;
  std::vector<std::uint32_t> contour_ends;

  friend bool operator==(const Model&, const Model&) = default;
};

enum class DecodeError : std::uint8_t {
  Decompression,   // not a valid zstd stream
  TooLarge,        // more decompressed data than any world geometry needs
  Truncated,       // the data ends inside a field
  BadHeader,       // wrong magic or version
  BadCount,        // a count that the data cannot hold, or a polyline shorter than 2
  BadIndex,        // a vertex index out of range
  BadCoordinate,   // a longitude or latitude out of range
  TrailingData,    // bytes after the last coastline
};

// One line describing the error, e.g. "globe data truncated".
[[nodiscard]] std::string_view describe(DecodeError error) noexcept;

// Most bytes a decompressed geometry may take; larger streams fail with TooLarge.
inline constexpr std::size_t max_geometry_bytes = std::size_t{16} << 20;

// Reads the uncompressed geometry format (see tools/globe/generate.mjs). Every count,
// index and coordinate is checked; any fault is an error, never a crash.
[[nodiscard]] std::expected<Model, DecodeError> parse_model(std::span<const std::uint8_t> bytes);

// Decompresses a zstd stream (at most max_geometry_bytes) and parses it.
[[nodiscard]] std::expected<Model, DecodeError> decode_model(
    std::span<const std::uint8_t> compressed);

// The world geometry built into the program, zstd-compressed.
[[nodiscard]] std::span<const std::uint8_t> embedded_world() noexcept;

}  // namespace orbelin::globe

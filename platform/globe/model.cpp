#include "platform/globe/model.hpp"

#include <zstd.h>

#include <algorithm>  // std::equal, std::max, std::min
#include <cmath>      // std::cos, std::sin
#include <cstring>    // std::memcpy
#include <memory>     // std::unique_ptr, std::make_unique_for_overwrite
#include <numbers>    // std::numbers::pi
#include <optional>   // std::optional
#include <utility>    // std::move

namespace orbelin::globe {
namespace {

constexpr std::array<std::uint8_t, 4> magic{'O', 'G', 'L', 'B'};
constexpr std::uint32_t format_version = 1;
constexpr std::int32_t max_longitude = 18000;  // hundredths of a degree
constexpr std::int32_t max_latitude = 9000;

// Little-endian fields from a byte span; every read checks the bytes left.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  [[nodiscard]] std::size_t remaining() const noexcept { return bytes_.size() - at_; }

  std::optional<std::uint32_t> u32() noexcept {
    if (remaining() < 4) return std::nullopt;
    const auto* p = bytes_.data() + at_;
    at_ += 4;
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
  }
  std::optional<std::int32_t> i16() noexcept {
    if (remaining() < 2) return std::nullopt;
    const auto* p = bytes_.data() + at_;
    at_ += 2;
    const auto raw = static_cast<std::uint16_t>(p[0] | p[1] << 8);
    return static_cast<std::int16_t>(raw);
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

// Whether `count` items of `item_bytes` each can still be read.
bool fits(const Reader& reader, std::uint64_t count, std::uint64_t item_bytes) noexcept {
  return count <= reader.remaining() / item_bytes;
}

Vec3 unit_vector(std::int32_t longitude, std::int32_t latitude) noexcept {
  constexpr double radians_per_unit = std::numbers::pi / 18000.0;
  const double lambda = longitude * radians_per_unit;
  const double phi = latitude * radians_per_unit;
  return {static_cast<float>(std::cos(phi) * std::cos(lambda)),
          static_cast<float>(std::cos(phi) * std::sin(lambda)),
          static_cast<float>(std::sin(phi))};
}

struct DctxDeleter {
  void operator()(ZSTD_DCtx* context) const noexcept { ZSTD_freeDCtx(context); }
};

}  // namespace

std::string_view describe(DecodeError error) noexcept {
  switch (error) {
    case DecodeError::Decompression: return "globe data is not a valid zstd stream";
    case DecodeError::TooLarge: return "globe data is too large";
    case DecodeError::Truncated: return "globe data truncated";
    case DecodeError::BadHeader: return "globe data has a wrong header";
    case DecodeError::BadCount: return "globe data has an impossible count";
    case DecodeError::BadIndex: return "globe data has a vertex index out of range";
    case DecodeError::BadCoordinate: return "globe data has a coordinate out of range";
    case DecodeError::TrailingData: return "globe data has trailing bytes";
  }
  return "globe data is invalid";
}

std::expected<Model, DecodeError> parse_model(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < magic.size()) return std::unexpected(DecodeError::Truncated);
  if (!std::equal(magic.begin(), magic.end(), bytes.begin())) {
    return std::unexpected(DecodeError::BadHeader);
  }
  Reader reader(bytes.subspan(magic.size()));
  const auto version = reader.u32();
  const auto vertex_count = reader.u32();
  const auto triangle_count = reader.u32();
  const auto contour_count = reader.u32();
  // The reads are in order: when the last one succeeded, all did.
  if (!contour_count) return std::unexpected(DecodeError::Truncated);
  if (*version != format_version) return std::unexpected(DecodeError::BadHeader);
  // Smallest size these counts need (a coastline is a length and two indices); checked
  // before anything is allocated for them.
  const std::uint64_t least_bytes = std::uint64_t{*vertex_count} * 4 +
                                    std::uint64_t{*triangle_count} * 12 +
                                    std::uint64_t{*contour_count} * 12;
  if (least_bytes > reader.remaining()) return std::unexpected(DecodeError::BadCount);

  Model model;
  model.vertices.reserve(*vertex_count);
  for (std::uint32_t i = 0; i < *vertex_count; ++i) {
    const auto longitude = reader.i16();
    const auto latitude = reader.i16();
    if (!latitude) return std::unexpected(DecodeError::Truncated);
    if (*longitude < -max_longitude || *longitude > max_longitude ||
        *latitude < -max_latitude || *latitude > max_latitude) {
      return std::unexpected(DecodeError::BadCoordinate);
    }
    model.vertices.push_back(unit_vector(*longitude, *latitude));
  }

  const auto read_index = [&]() -> std::expected<std::uint32_t, DecodeError> {
    const auto index = reader.u32();
    if (!index) return std::unexpected(DecodeError::Truncated);
    if (*index >= *vertex_count) return std::unexpected(DecodeError::BadIndex);
    return *index;
  };

  model.triangles.reserve(*triangle_count);
  for (std::uint32_t i = 0; i < *triangle_count; ++i) {
    std::array<std::uint32_t, 3> triangle{};
    for (auto& corner : triangle) {
      const auto index = read_index();
      if (!index) return std::unexpected(index.error());
      corner = *index;
    }
    model.triangles.push_back(triangle);
  }

  model.contour_ends.reserve(*contour_count);
  // Every byte left is part of a coastline, at least one index in four bytes.
  model.contour_indices.reserve(reader.remaining() / 4);
  for (std::uint32_t i = 0; i < *contour_count; ++i) {
    const auto length = reader.u32();
    if (!length) return std::unexpected(DecodeError::Truncated);
    if (*length < 2 || !fits(reader, *length, 4)) return std::unexpected(DecodeError::BadCount);
    for (std::uint32_t k = 0; k < *length; ++k) {
      const auto index = read_index();
      if (!index) return std::unexpected(index.error());
      model.contour_indices.push_back(*index);
    }
    model.contour_ends.push_back(static_cast<std::uint32_t>(model.contour_indices.size()));
  }

  if (reader.remaining() != 0) return std::unexpected(DecodeError::TrailingData);
  return model;
}

std::expected<Model, DecodeError> decode_model(std::span<const std::uint8_t> compressed) {
  const std::unique_ptr<ZSTD_DCtx, DctxDeleter> context(ZSTD_createDCtx());
  if (!context) return std::unexpected(DecodeError::Decompression);

  // Decompressed in place into one buffer: sized at once when the frame states its size (ours
  // does; the stream is checked all the same), else grown as it fills.
  std::size_t wanted = ZSTD_DStreamOutSize();
  const unsigned long long stated = ZSTD_getFrameContentSize(compressed.data(), compressed.size());
  if (stated != ZSTD_CONTENTSIZE_UNKNOWN && stated != ZSTD_CONTENTSIZE_ERROR) {
    if (stated > max_geometry_bytes) return std::unexpected(DecodeError::TooLarge);
    wanted = std::max(wanted, static_cast<std::size_t>(stated));
  }
  // Left uninitialised: only the bytes zstd writes are ever read.
  std::unique_ptr<std::uint8_t[]> bytes;
  std::size_t capacity = 0;
  std::size_t size = 0;
  ZSTD_inBuffer input{compressed.data(), compressed.size(), 0};
  std::size_t last = 0;
  for (;;) {
    if (size == capacity) {
      // One byte past the limit is enough to tell that a stream is too large.
      capacity = std::min(max_geometry_bytes + 1, std::max(wanted, 2 * capacity));
      auto grown = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
      if (size != 0) std::memcpy(grown.get(), bytes.get(), size);
      bytes = std::move(grown);
    }
    ZSTD_outBuffer output{bytes.get() + size, capacity - size, 0};
    last = ZSTD_decompressStream(context.get(), &output, &input);
    size += output.pos;
    if (ZSTD_isError(last) != 0U) return std::unexpected(DecodeError::Decompression);
    if (size > max_geometry_bytes) return std::unexpected(DecodeError::TooLarge);
    if (input.pos == input.size && (last == 0 || output.pos < output.size)) break;
    // Otherwise a full buffer may leave decoded bytes inside the context: go round again.
  }
  // An empty input or a frame cut short never reports its end.
  if (last != 0) return std::unexpected(DecodeError::Decompression);
  return parse_model(std::span<const std::uint8_t>(bytes.get(), size));
}

}  // namespace orbelin::globe

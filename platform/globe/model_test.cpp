/*
 * Tests the globe geometry decoder: parse_model reads raw bytes and decode_model reads
 * zstd-compressed bytes. payload() builds a small valid geometry from Fields: the magic, four u32
 * header fields, two i16 per vertex, the triangle indices, then each coastline as a length
 * followed by its indices. Fields' defaults decode cleanly, and each test case spoils one of them.
 * compress and compress_unsized wrap the payload in frames with and without a stated size. The
 * tests check the decoded sphere points, then check that truncation, corrupt fields, broken frames
 * and oversized output each give the matching DecodeError.
 */
#include "platform/globe/model.hpp"

#include <gtest/gtest.h>
#include <zstd.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace orbelin::globe {
namespace {

// Writes the uncompressed geometry format field by field, so tests can break any field.
struct Payload {
  // Every payload starts with these four magic bytes, and each later field is appended after them.
  std::vector<std::uint8_t> bytes{'O', 'G', 'L', 'B'};

  Payload& u32(std::uint32_t v) {
    // Little-endian, lowest byte first: 0x01020304 is written as 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(v >> shift));
    return *this;
  }
  Payload& i16(std::int16_t v) {
    // Going through uint16 keeps the two's-complement bits, so -9001 is written as 0xDCD7, low
    // byte D7 first.
    const auto u = static_cast<std::uint16_t>(v);
    bytes.push_back(static_cast<std::uint8_t>(u));
    bytes.push_back(static_cast<std::uint8_t>(u >> 8));
    return *this;
  }
};

// Three vertices (0 N 0 E, 0 N 90 E, the north pole), one triangle, one coastline.
struct Fields {
  std::uint32_t version = 1;
  std::uint32_t vertex_count = 3;
  std::uint32_t triangle_count = 1;
  std::uint32_t contour_count = 1;
  // Coordinates are hundredths of a degree, longitude then latitude, as the expected unit vectors
  // show: 9000 as vertex 1's longitude decodes to (0, 1, 0).
  std::int16_t first_longitude = 0;
  std::int16_t pole_latitude = 9000;
  std::uint32_t triangle_index = 2;
  std::uint32_t contour_length = 3;
  std::uint32_t contour_index = 0;
};

std::vector<std::uint8_t> payload(const Fields& f) {
  Payload p;
  p.u32(f.version).u32(f.vertex_count).u32(f.triangle_count).u32(f.contour_count);
  // The vertices in order are (first_longitude, 0), (9000, 0) and (0, pole_latitude).
  p.i16(f.first_longitude).i16(0).i16(9000).i16(0).i16(0).i16(f.pole_latitude);
  p.u32(0).u32(1).u32(f.triangle_index);
  // The single coastline is its length, then the indices contour_index, 1 and 2.
  p.u32(f.contour_length).u32(f.contour_index).u32(1).u32(2);
  return p.bytes;
}

std::vector<std::uint8_t> compress(const std::vector<std::uint8_t>& raw) {
  // compressBound is the worst-case output size, so one ZSTD_compress call always fits; the vector
  // is then cut to what was written.
  std::vector<std::uint8_t> out(ZSTD_compressBound(raw.size()));
  const std::size_t size = ZSTD_compress(out.data(), out.size(), raw.data(), raw.size(), 3);
  EXPECT_EQ(ZSTD_isError(size), 0U);
  out.resize(size);
  return out;
}

// A frame that does not state how large it decodes.
std::vector<std::uint8_t> compress_unsized(const std::vector<std::uint8_t>& raw) {
  ZSTD_CCtx* context = ZSTD_createCCtx();
  // Turning off contentSizeFlag leaves the decoded size out of the frame header, which the check
  // at the end confirms.
  ZSTD_CCtx_setParameter(context, ZSTD_c_contentSizeFlag, 0);
  std::vector<std::uint8_t> out(ZSTD_compressBound(raw.size()) + 64);
  ZSTD_inBuffer input{raw.data(), raw.size(), 0};
  ZSTD_outBuffer output{out.data(), out.size(), 0};
  // With ZSTD_e_end and room for the whole bound, the call finishes the frame at once; a result of
  // 0 means nothing is left to flush.
  const std::size_t left = ZSTD_compressStream2(context, &output, &input, ZSTD_e_end);
  EXPECT_EQ(left, 0U);
  ZSTD_freeCCtx(context);
  out.resize(output.pos);
  EXPECT_EQ(ZSTD_getFrameContentSize(out.data(), out.size()), ZSTD_CONTENTSIZE_UNKNOWN);
  return out;
}

void expect_near(const Vec3& actual, const Vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-6);
  EXPECT_NEAR(actual.y, expected.y, 1e-6);
  EXPECT_NEAR(actual.z, expected.z, 1e-6);
}

TEST(GlobeModel, DecodesAGoodBlob) {
  const auto model = decode_model(compress(payload({})));
  ASSERT_TRUE(model.has_value()) << describe(model.error());
  ASSERT_EQ(model->vertices.size(), 3U);
  expect_near(model->vertices[0], {1, 0, 0});
  expect_near(model->vertices[1], {0, 1, 0});
  expect_near(model->vertices[2], {0, 0, 1});
  EXPECT_EQ(model->triangles, (std::vector<std::array<std::uint32_t, 3>>{{0, 1, 2}}));
  EXPECT_EQ(model->contour_indices, (std::vector<std::uint32_t>{0, 1, 2}));
  EXPECT_EQ(model->contour_ends, (std::vector<std::uint32_t>{3}));
}

TEST(GlobeModel, EveryTruncationIsAnError) {
  const auto full = payload({});
  for (std::size_t size = 0; size < full.size(); ++size) {
    SCOPED_TRACE(size);
    // Every prefix must fail, the empty one included; BadCount is also accepted because a cut can
    // leave a count larger than the bytes that remain.
    const auto result = parse_model(std::span(full).first(size));
    ASSERT_FALSE(result.has_value());
    EXPECT_TRUE(result.error() == DecodeError::Truncated || result.error() == DecodeError::BadCount)
        << describe(result.error());
  }
}

TEST(GlobeModel, CorruptFieldsAreErrors) {
  struct Case {
    const char* name;
    Fields fields;
    DecodeError error;
  };
  // A vertex count of 0x40000000 at 4 bytes per vertex is 2^32 bytes, which wraps to 0 in 32 bits.
  // One vertex fewer shifts every later field by four bytes, and that case expects BadIndex.
  const Case cases[] = {
      {"version", {.version = 2}, DecodeError::BadHeader},
      {"vertex count beyond the data", {.vertex_count = 0x40000000}, DecodeError::BadCount},
      {"huge triangle count", {.triangle_count = 0xFFFFFFFF}, DecodeError::BadCount},
      {"huge coastline count", {.contour_count = 0xFFFFFFFF}, DecodeError::BadCount},
      {"one vertex fewer", {.vertex_count = 2}, DecodeError::BadIndex},
      {"triangle index out of range", {.triangle_index = 3}, DecodeError::BadIndex},
      {"coastline index out of range", {.contour_index = 0xFFFFFFFF}, DecodeError::BadIndex},
      {"coastline of one point", {.contour_length = 1}, DecodeError::BadCount},
      {"coastline longer than the data", {.contour_length = 0x7FFFFFFF}, DecodeError::BadCount},
      {"longitude beyond 180", {.first_longitude = 18001}, DecodeError::BadCoordinate},
      {"latitude beyond 90", {.pole_latitude = -9001}, DecodeError::BadCoordinate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = decode_model(compress(payload(c.fields)));
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), c.error) << describe(result.error());
  }
}

TEST(GlobeModel, HeaderAndTrailingBytesAreChecked) {
  auto bad_magic = payload({});
  bad_magic[0] = 'X';
  EXPECT_EQ(parse_model(bad_magic).error(), DecodeError::BadHeader);

  auto trailing = payload({});
  trailing.push_back(0);
  EXPECT_EQ(parse_model(trailing).error(), DecodeError::TrailingData);
}

TEST(GlobeModel, BrokenCompressionIsAnError) {
  const auto good = compress(payload({}));
  const std::vector<std::uint8_t> cut(good.begin(), good.end() - 1);
  const std::vector<std::uint8_t> garbage{1, 2, 3, 4, 5, 6, 7, 8};
  auto flipped = good;
  // A flipped middle byte may still decompress to other bytes that fail later, so only failure is
  // checked, not which error.
  flipped[flipped.size() / 2] ^= 0xFF;

  EXPECT_EQ(decode_model({}).error(), DecodeError::Decompression);
  EXPECT_EQ(decode_model(cut).error(), DecodeError::Decompression);
  EXPECT_EQ(decode_model(garbage).error(), DecodeError::Decompression);
  EXPECT_FALSE(decode_model(flipped).has_value());
}

TEST(GlobeModel, OversizedStreamIsRefused) {
  // A few hundred bytes that expand to more than any world geometry.
  const std::vector<std::uint8_t> zeros(max_geometry_bytes + 1, 0);
  EXPECT_EQ(decode_model(compress(zeros)).error(), DecodeError::TooLarge);
}

// Frames that do not state their size are decompressed as they come, as are data split
// over two frames; a stream growing past the limit is still refused.
TEST(GlobeModel, UnsizedAndSplitStreamsDecodeAlike) {
  const auto raw = payload({});
  const auto expected = decode_model(compress(raw));
  ASSERT_TRUE(expected.has_value());
  EXPECT_EQ(decode_model(compress_unsized(raw)), expected);

  // The first 10 bytes go in a sized frame and the rest in an unsized one; the two frames are
  // appended and must decode as one stream.
  auto split = compress(std::vector<std::uint8_t>(raw.begin(), raw.begin() + 10));
  const auto rest = compress_unsized(std::vector<std::uint8_t>(raw.begin() + 10, raw.end()));
  split.insert(split.end(), rest.begin(), rest.end());
  EXPECT_EQ(decode_model(split), expected);

  const std::vector<std::uint8_t> zeros(max_geometry_bytes + 1, 0);
  EXPECT_EQ(decode_model(compress_unsized(zeros)).error(), DecodeError::TooLarge);
  const std::vector<std::uint8_t> just_fits(max_geometry_bytes, 0);
  // Exactly max_geometry_bytes passes the size limit and fails only at the header, because zeros
  // are not the magic, so the limit is inclusive.
  EXPECT_EQ(decode_model(compress_unsized(just_fits)).error(), DecodeError::BadHeader);
}

TEST(GlobeModel, EmbeddedWorldDecodes) {
  const auto model = decode_model(embedded_world());
  ASSERT_TRUE(model.has_value()) << describe(model.error());
  EXPECT_GT(model->vertices.size(), 1000U);
  EXPECT_GT(model->triangles.size(), 1000U);
  EXPECT_GT(model->contour_ends.size(), 50U);
  for (const Vec3& v : model->vertices) {
    // Each decoded vertex must be a unit vector to within 1e-5.
    ASSERT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 1.0F, 1e-5F);
  }
}

}  // namespace
}  // namespace orbelin::globe

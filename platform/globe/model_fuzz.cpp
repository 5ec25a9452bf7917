// Feeds bytes to the geometry decoder, both as compressed and as raw data, and draws
// whatever decodes: no crash, no read outside the model or the buffer.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/globe/widget.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orbelin;
  const std::span<const std::uint8_t> bytes(data, size);
  for (const auto& model : {globe::parse_model(bytes), globe::decode_model(bytes)}) {
    if (!model) continue;
    toolkit::Buffer buffer(toolkit::Rect{0, 0, 12, 6});
    globe::draw(*model, {0.3F, -0.2F, 1.5F}, {1, 1, 12, 6}, buffer);
  }
  return 0;
}

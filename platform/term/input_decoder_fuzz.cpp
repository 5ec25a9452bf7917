// Feeds arbitrary bytes to the input decoder whole and split into reads, and checks that the
// events are the same and well formed.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/term/input_decoder.hpp"

namespace {

using orbelin::term::Event;
using orbelin::term::InputDecoder;
using orbelin::term::KeyCode;
using orbelin::term::KeyEvent;

void check_event(const Event& event) {
  const auto* k = std::get_if<KeyEvent>(&event);
  if (k == nullptr) return;
  if (k->code == KeyCode::Char) {
    const char32_t c = k->character;
    const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    if (control || surrogate || c > 0x10FFFF) std::abort();
  } else if (k->character != 0) {
    std::abort();
  }
  if ((k->code == KeyCode::F) != (k->function >= 1 && k->function <= 12)) std::abort();
}

std::vector<Event> decode(std::string_view bytes, std::size_t chunk) {
  InputDecoder decoder;
  std::vector<Event> out;
  while (!bytes.empty()) {
    const std::size_t n = chunk < bytes.size() ? chunk : bytes.size();
    decoder.feed(bytes.substr(0, n), out);
    bytes.remove_prefix(n);
  }
  decoder.advance(InputDecoder::kDefaultEscapeTimeout, out);
  if (decoder.pending()) std::abort();
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the read size for the split run.
  const std::size_t chunk = 1 + data[0] % 16;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::vector<Event> whole = decode(bytes, bytes.size() + 1);
  for (const Event& e : whole) check_event(e);
  if (decode(bytes, chunk) != whole) std::abort();
  return 0;
}

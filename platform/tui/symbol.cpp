#include "platform/tui/symbol.hpp"

#include "platform/unicode/properties.hpp"
#include "platform/unicode/utf8.hpp"

namespace orbelin::toolkit::detail {
namespace {

void append(SymbolText& text, char32_t cp) noexcept {
  char bytes[4];
  const std::size_t n = unicode::encode_utf8(cp, bytes);
  if (text.length + n > SymbolText::capacity) return;
  for (std::size_t i = 0; i < n; ++i) text.bytes[text.length + i] = bytes[i];
  text.length = static_cast<std::uint8_t>(text.length + n);
}

}  // namespace

void split_symbols(std::string_view text, void (*emit)(void*, const Symbol&), void* context) {
  Symbol pending;
  bool has_pending = false;
  const auto start = [&](char32_t cp, std::uint8_t width, bool white_space) {
    if (has_pending) emit(context, pending);
    pending = Symbol{};
    append(pending.text, cp);
    pending.width = width;
    pending.white_space = white_space;
    has_pending = true;
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte < 0x7F) {
      start(byte, 1, byte == ' ');
      ++i;
      continue;
    }
    const unicode::Decoded d = unicode::decode_next(text.substr(i));
    i += d.length;
    const char32_t cp = d.code_point;
    switch (unicode::width_class(cp)) {
      case unicode::WidthClass::control:
        if (cp == U'\t') {
          start(U' ', 1, true);
        } else {
          start(unicode::replacement_character, 1, false);
        }
        break;
      case unicode::WidthClass::zero:
        if (has_pending && !unicode::is_default_ignorable(cp)) append(pending.text, cp);
        break;
      case unicode::WidthClass::narrow:
        start(cp, 1, unicode::is_white_space(cp));
        break;
      case unicode::WidthClass::wide:
        start(cp, 2, unicode::is_white_space(cp));
        break;
    }
  }
  if (has_pending) emit(context, pending);
}

}  // namespace orbelin::toolkit::detail

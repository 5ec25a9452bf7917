/*
 * Implements the debug notation's building blocks: quoting with escapes, tuple wrapping, float
 * formatting, and the struct and list builders. The builders accumulate text as fields or entries
 * arrive and add the closing bracket only in the const finish.
 */
#include "types/debug_text.hpp"

#include <fmt/format.h>  // fmt::format

#include <cmath>  // std::isnan, std::isinf

namespace orbelin::types {
namespace {

void append_escape(std::string& out, unsigned code) { out += fmt::format("\\u{{{:x}}}", code); }

}  // namespace

std::string debug_quoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out.push_back('"');
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // Named escapes continue the loop, so the byte skips the generic checks below.
    switch (byte) {
      case '"':
        out += "\\\"";
        continue;
      case '\\':
        out += "\\\\";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case '\r':
        out += "\\r";
        continue;
      case '\t':
        out += "\\t";
        continue;
      case '\0':
        out += "\\0";
        continue;
      default:
        break;
    }
    if (byte < 0x20 || byte == 0x7f) {
      append_escape(out, byte);
    } else if (byte == 0xc2 && i + 1 < text.size() &&
               static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
      // U+0080 to U+009F, the C1 controls, are two bytes in UTF-8.
      append_escape(out, static_cast<unsigned char>(text[i + 1]));
      // In this range the continuation byte equals the code point (0xc2 0x9b is U+009B), so once
      // printed as hex it must be skipped.
      ++i;
    } else {
      // All other bytes, including non-ASCII and invalid UTF-8, pass through unchanged.
      out.push_back(text[i]);
    }
  }
  out.push_back('"');
  return out;
}

std::string debug_tuple(std::string_view name, std::string_view payload_form) {
  std::string out;
  out.reserve(name.size() + payload_form.size() + 2);
  out += name;
  out.push_back('(');
  out += payload_form;
  out.push_back(')');
  return out;
}

std::string debug_float(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  std::string digits = fmt::format("{}", value);
  const auto exponent = digits.find('e');
  if (exponent == std::string::npos) {
    // Whole numbers lack a point; for example, 1 formats as "1" and becomes "1.0".
    if (digits.find('.') == std::string::npos) digits += ".0";
    return digits;
  }
  // fmt writes "1e+20" and "1e-05"; the notation wants "1e20" and "1e-5".
  std::string out = digits.substr(0, exponent + 1);
  std::size_t i = exponent + 1;
  if (digits[i] == '+') {
    ++i;
  } else if (digits[i] == '-') {
    out.push_back('-');
    ++i;
  }
  while (i + 1 < digits.size() && digits[i] == '0') ++i;
  out += digits.substr(i);
  return out;
}

std::string_view debug_bool(bool value) { return value ? "true" : "false"; }

DebugStruct::DebugStruct(std::string_view name) : text_(name) {}

DebugStruct& DebugStruct::field(std::string_view name, std::string_view value_form) {
  // The first field opens the braces, and later fields are separated by commas.
  text_ += has_fields_ ? ", " : " { ";
  has_fields_ = true;
  text_ += name;
  text_ += ": ";
  text_ += value_form;
  return *this;
}

std::string DebugStruct::finish() const { return has_fields_ ? text_ + " }" : text_; }

DebugList& DebugList::entry(std::string_view form) {
  if (has_entries_) text_ += ", ";
  has_entries_ = true;
  text_ += form;
  return *this;
}

std::string DebugList::finish() const { return text_ + "]"; }

}  // namespace orbelin::types

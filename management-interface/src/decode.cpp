/*
 * Checks protobuf wire bytes against a message descriptor before the protobuf library parses them,
 * so a malformed reply is refused with a reason and the path of fields it sits under. Checker
 * walks the buffer key by key. Known fields must arrive with their declared wire type, or packed
 * for packable fields. Strings must be UTF-8, and nested messages are checked recursively under a
 * nesting budget, while unknown fields and groups are only skipped. As a failure unwinds, each
 * level appends its (message, field) pair. decode_into clears the target, runs this check, then
 * parses.
 */
#include "orbelin/management/decode.hpp"

#include <fmt/format.h>
#include <google/protobuf/stubs/common.h>  // google::protobuf::internal::IsStructurallyValidUTF8

#include <cstdint>  // std::uint8_t, std::uint32_t, std::uint64_t
#include <limits>   // std::numeric_limits
#include <optional>
#include <utility>  // std::move
#include <vector>

namespace orbelin::management {
namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;

// The wire type numbers that sit in the low three bits of every key.
enum WireType : int {
  kVarint = 0,
  kSixtyFourBit = 1,
  kLengthDelimited = 2,
  kStartGroup = 3,
  kEndGroup = 4,
  kThirtyTwoBit = 5,
};

// Names used in failure texts; any value outside 0 to 5 is named Invalid.
std::string_view wire_type_name(int wire_type) {
  switch (wire_type) {
    case kVarint:
      return "Varint";
    case kSixtyFourBit:
      return "SixtyFourBit";
    case kLengthDelimited:
      return "LengthDelimited";
    case kStartGroup:
      return "StartGroup";
    case kEndGroup:
      return "EndGroup";
    case kThirtyTwoBit:
      return "ThirtyTwoBit";
    default:
      return "Invalid";
  }
}

// The wire type a field's values travel with when they are not packed.
int wire_type_of(const FieldDescriptor& field) {
  // Integer, bool, enum and zigzag types all fall to the default and travel as varints.
  switch (field.type()) {
    case FieldDescriptor::TYPE_DOUBLE:
    case FieldDescriptor::TYPE_FIXED64:
    case FieldDescriptor::TYPE_SFIXED64:
      return kSixtyFourBit;
    case FieldDescriptor::TYPE_FLOAT:
    case FieldDescriptor::TYPE_FIXED32:
    case FieldDescriptor::TYPE_SFIXED32:
      return kThirtyTwoBit;
    case FieldDescriptor::TYPE_STRING:
    case FieldDescriptor::TYPE_BYTES:
    case FieldDescriptor::TYPE_MESSAGE:
      return kLengthDelimited;
    case FieldDescriptor::TYPE_GROUP:
      return kStartGroup;
    default:
      return kVarint;
  }
}

// The schema's messages have a dozen fields at most, mostly numbered from 1
// in declaration order; a scan beats the descriptor pool's hash lookup.
const FieldDescriptor* find_field(const Descriptor& type, std::uint32_t number) {
  const int count = type.field_count();
  // Field number n is tried first at index n - 1. For fields numbered 1, 2, 3 in order, number 2
  // is found at index 1 with no scan. Otherwise every field is scanned, and nullptr means the
  // number is unknown.
  if (number >= 1 && number <= static_cast<std::uint32_t>(count)) {
    const FieldDescriptor* guess = type.field(static_cast<int>(number) - 1);
    if (guess->number() == static_cast<int>(number)) return guess;
  }
  for (int i = 0; i < count; ++i) {
    if (type.field(i)->number() == static_cast<int>(number)) return type.field(i);
  }
  return nullptr;
}

// A failure on its way out: the reason and the (message, field) of each level
// it passed through, innermost first.
struct Failure {
  std::string reason;
  std::vector<std::pair<std::string_view, std::string_view>> path;
};

class Checker {
 public:
  // p_ and end_ point into the caller's bytes, which must outlive the checker.
  explicit Checker(std::string_view bytes)
      : p_(reinterpret_cast<const std::uint8_t*>(bytes.data())), end_(p_ + bytes.size()) {}

  // Checks fields up to the end of the current buffer; `budget` is how many
  // more levels of nesting may be entered.
  std::optional<Failure> message(const Descriptor& type, int budget) {
    while (p_ < end_) {
      std::uint32_t number = 0;
      int wire_type = 0;
      if (auto failure = key(number, wire_type)) return failure;
      // At message level no group is open, so any end-group tag here is unmatched.
      if (wire_type == kEndGroup) return Failure{"unexpected end group tag", {}};
      const FieldDescriptor* field = find_field(type, number);
      if (field == nullptr) {
        if (auto failure = skip(number, wire_type, budget)) return failure;
        continue;
      }
      if (auto failure = known_field(*field, wire_type, budget)) {
        // A field inside a real oneof is reported under the oneof's name, not its own.
        const auto* oneof = field->real_containing_oneof();
        failure->path.emplace_back(type.name(), oneof != nullptr ? oneof->name() : field->name());
        return failure;
      }
    }
    return std::nullopt;
  }

 private:
  // Values take up to ten bytes. Keys and lengths are 32-bit to the protobuf
  // library, which refuses them past five bytes even when the value is small.
  static constexpr int kValueBytes = 10;
  static constexpr int kKeyOrLengthBytes = 5;

  // Reads 7 bits per byte, least significant first; a byte below 0x80 ends the value. For example,
  // bytes 0x96 0x01 give 0x16 | (1 << 7) = 150. Running out of bytes is an underflow, and more
  // continuation bytes than max_bytes is an invalid varint.
  std::optional<Failure> varint(std::uint64_t& value, int max_bytes = kValueBytes) {
    value = 0;
    for (int shift = 0; shift < 7 * max_bytes; shift += 7) {
      if (p_ == end_) return Failure{"buffer underflow", {}};
      const std::uint8_t byte = *p_++;
      value |= std::uint64_t{byte & 0x7fu} << shift;
      if (byte < 0x80) return std::nullopt;
    }
    return Failure{"invalid varint", {}};
  }

  std::optional<Failure> key(std::uint32_t& number, int& wire_type) {
    std::uint64_t raw = 0;
    if (auto failure = varint(raw, kKeyOrLengthBytes)) return failure;
    // Five bytes can hold up to 35 bits, so a key that does not fit in 32 bits is refused here.
    if (raw > std::numeric_limits<std::uint32_t>::max()) {
      return Failure{fmt::format("invalid key value: {}", raw), {}};
    }
    // The low three bits give the wire type and the rest give the field number: key 0x08 is field
    // 1, varint. Types 6 and 7 and field number 0 are refused below.
    wire_type = static_cast<int>(raw & 7);
    number = static_cast<std::uint32_t>(raw >> 3);
    if (wire_type > kThirtyTwoBit) {
      return Failure{fmt::format("invalid wire type value: {}", wire_type), {}};
    }
    if (number == 0) return Failure{"invalid tag value: 0", {}};
    return std::nullopt;
  }

  std::optional<Failure> take(std::uint64_t size, std::string_view& out) {
    // The size is compared in 64 bits against the bytes left before advancing, so a huge size
    // cannot wrap and p_ never passes end_.
    if (size > static_cast<std::uint64_t>(end_ - p_)) return Failure{"buffer underflow", {}};
    out = std::string_view(reinterpret_cast<const char*>(p_), static_cast<std::size_t>(size));
    p_ += size;
    return std::nullopt;
  }

  std::optional<Failure> length_delimited(std::string_view& out) {
    std::uint64_t size = 0;
    // Length prefixes obey the same five-byte limit as keys.
    if (auto failure = varint(size, kKeyOrLengthBytes)) return failure;
    return take(size, out);
  }

  // Reads past one value of the wire type (a group up to its end).
  std::optional<Failure> skip(std::uint32_t number, int wire_type, int budget) {
    std::uint64_t ignored = 0;
    std::string_view bytes;
    switch (wire_type) {
      case kVarint:
        return varint(ignored);
      case kSixtyFourBit:
        return take(8, bytes);
      case kThirtyTwoBit:
        return take(4, bytes);
      case kLengthDelimited:
        return length_delimited(bytes);
      case kStartGroup:
        return group(number, budget);
      // Only an end-group tag can reach here, since key() refuses wire types above five.
      default:
        return Failure{"unexpected end group tag", {}};
    }
  }

  // Consumes keys until the end-group tag with the same number. A different end number or running
  // out of bytes fails. Each nested group costs one level, and a budget of 0 refuses entering one.
  // Fields inside a group are only skipped, never checked against a descriptor.
  std::optional<Failure> group(std::uint32_t number, int budget) {
    if (budget == 0) return Failure{"recursion limit reached", {}};
    for (;;) {
      if (p_ == end_) return Failure{"buffer underflow", {}};
      std::uint32_t inner = 0;
      int wire_type = 0;
      if (auto failure = key(inner, wire_type)) return failure;
      if (wire_type == kEndGroup) {
        if (inner != number) return Failure{"unexpected end group tag", {}};
        return std::nullopt;
      }
      if (auto failure = skip(inner, wire_type, budget - 1)) return failure;
    }
  }

  std::optional<Failure> known_field(const FieldDescriptor& field, int wire_type, int budget) {
    const int expected = wire_type_of(field);
    if (wire_type != expected) {
      // A packable repeated field may come as one length-delimited run of elements instead of one
      // key per element.
      if (field.is_packable() && wire_type == kLengthDelimited) return packed(expected);
      return Failure{fmt::format("invalid wire type: {} (expected {})", wire_type_name(wire_type),
                                 wire_type_name(expected)),
                     {}};
    }
    // Varint and fixed-width values of known fields are only read past; their values are not
    // inspected.
    if (wire_type != kLengthDelimited)
      return skip(static_cast<std::uint32_t>(field.number()), wire_type, budget);
    std::string_view bytes;
    if (auto failure = length_delimited(bytes)) return failure;
    // Only string fields get the UTF-8 check; bytes fields are accepted as they are.
    if (field.type() == FieldDescriptor::TYPE_STRING) {
      if (!google::protobuf::internal::IsStructurallyValidUTF8(bytes.data(),
                                                               static_cast<int>(bytes.size()))) {
        return Failure{"invalid string value: data is not UTF-8 encoded", {}};
      }
    } else if (field.type() == FieldDescriptor::TYPE_MESSAGE) {
      // Each nested message costs one level. The nested Checker sees only the field's bytes, so
      // its fields cannot run past the length prefix.
      if (budget == 0) return Failure{"recursion limit reached", {}};
      return Checker(bytes).message(*field.message_type(), budget - 1);
    }
    return std::nullopt;
  }

  // A varint run is read element by element, and every element must end inside the run. A
  // fixed-width run only needs a length divisible by the width: 12 bytes of fixed32 is three
  // elements, while 10 bytes fails.
  std::optional<Failure> packed(int element_wire_type) {
    std::string_view bytes;
    if (auto failure = length_delimited(bytes)) return failure;
    if (element_wire_type == kVarint) {
      Checker elements(bytes);
      std::uint64_t ignored = 0;
      while (elements.p_ < elements.end_) {
        if (auto failure = elements.varint(ignored)) return failure;
      }
      return std::nullopt;
    }
    const std::size_t width = element_wire_type == kSixtyFourBit ? 8 : 4;
    if (bytes.size() % width != 0) return Failure{"invalid packed length", {}};
    return std::nullopt;
  }

  const std::uint8_t* p_;
  const std::uint8_t* end_;
};

// The path is innermost first. For example, reason "buffer underflow" with path [(Inner, name),
// (Outer, inner)] gives "failed to decode Protobuf message: Inner.name: Outer.inner: buffer
// underflow".
DecodeError to_decode_error(const Failure& failure) {
  std::string text = "failed to decode Protobuf message: ";
  for (const auto& [message, field] : failure.path) {
    text += fmt::format("{}.{}: ", message, field);
  }
  text += failure.reason;
  return DecodeError{std::move(text)};
}

}  // namespace

std::expected<void, DecodeError> check_wire_format(std::string_view bytes,
                                                   const Descriptor& descriptor) {
  // ParseFromArray below takes an int size, so buffers larger than the int maximum are refused
  // before any check.
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    return std::unexpected(to_decode_error(Failure{"message too large", {}}));
  }
  // The top-level message starts with the full kMaxMessageNesting budget.
  if (auto failure = Checker(bytes).message(descriptor, kMaxMessageNesting)) {
    return std::unexpected(to_decode_error(*failure));
  }
  return {};
}

std::expected<void, DecodeError> decode_into(std::string_view bytes,
                                             google::protobuf::Message& message) {
  // Cleared first so that on any failure the message is left empty, never partly filled.
  message.Clear();
  if (auto checked = check_wire_format(bytes, *message.GetDescriptor()); !checked) {
    return checked;
  }
  // The check above has already refused everything the library would refuse;
  // this failure is a safety net, not an expected path.
  if (!message.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
    message.Clear();
    return std::unexpected(DecodeError{
        fmt::format("failed to decode Protobuf message: {}", message.GetDescriptor()->name())});
  }
  return {};
}

}  // namespace orbelin::management

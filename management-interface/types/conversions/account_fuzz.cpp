// Arbitrary bytes through the account, device and version-info conversions,
// the version parser and title case. The first byte picks the input; the rest
// is a message or a text. Invariants besides "no crash and no sanitizer
// report": converted date-times keep their range and leap-second rule, parsed
// versions keep the bounds of the pattern, and title case yields single
// spaces between non-empty words.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "management-interface/types/conversions/device.hpp"
#include "management-interface/types/conversions/version.hpp"
#include "orbelin/management/decode.hpp"
#include "types/title_case.hpp"

namespace {

using namespace orbelin::management;
namespace types = orbelin::types;
namespace version = orbelin::version;

// Aborting turns a broken invariant into a crash that the fuzzer records as a finding.
void require(bool condition) {
  if (!condition) std::abort();
}

// A date-time must stay within the type's bounds. A nanosecond count of one second or more, up to
// 1999999999, is allowed only at second 59, the leap-second form.
void check(const types::UtcDateTime& time) {
  require(time.unix_seconds() >= types::UtcDateTime::kMinSeconds);
  require(time.unix_seconds() <= types::UtcDateTime::kMaxSeconds);
  require(time.nanosecond() < 1'000'000'000U ||
          (time.nanosecond() < 2'000'000'000U && time.second() == 59));
  require(!time.to_iso8601().empty());
}

void check(const types::Device& device) {
  check(device.created);
  // Device creation times carry whole seconds only, so their nanosecond part must be zero.
  require(device.created.nanosecond() == 0);
  require(!debug(device).empty());
}

void check(const types::DeviceState& state) {
  if (const types::AccountAndDevice* account = state.logged_in()) check(account->device);
  require(!debug(state).empty());
}

// Bounds a successful parse must keep: year at most 9999, incremental 1 to 99, pre-release number
// 1 to 999, and a dev suffix that is non-empty lower-case hex.
void check(const version::Version& parsed) {
  require(parsed.year <= 9999);
  require(parsed.incremental >= 1 && parsed.incremental <= 99);
  if (parsed.pre_release)
    require(parsed.pre_release->number >= 1 && parsed.pre_release->number <= 999);
  if (parsed.dev)
    require(!parsed.dev->empty() &&
            parsed.dev->find_first_not_of("0123456789abcdef") == std::string::npos);
}

// Bytes that fail to decode and messages that fail to convert end the run quietly; only successful
// conversions are checked.
template <class Message, class Check>
void fuzz(std::string_view bytes, Check check_value) {
  auto message = decode<Message>(bytes);
  if (!message) return;
  auto converted = try_from_proto(std::move(*message));
  if (converted) check_value(*converted);
}

// Title case must trim both ends and never leave two spaces in a row.
void fuzz_title_case(std::string_view text) {
  const std::string titled = orbelin::types::title_case(text);
  require(titled.empty() || (titled.front() != ' ' && titled.back() != ' '));
  require(titled.find("  ") == std::string::npos);
}

}  // namespace

// An empty input has no selector byte and is skipped.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  // Nine selectors: 0 to 7 are the named cases, and default receives only 8, the title-case run.
  switch (data[0] % 9) {
    case 0:
      fuzz<proto::DeviceState>(bytes, [](const auto& state) { check(state); });
      break;
    case 1:
      fuzz<proto::DeviceList>(bytes, [](const auto& devices) {
        for (const auto& device : devices) check(device);
      });
      break;
    case 2:
      fuzz<proto::AccountData>(bytes, [](const auto& account) { check(account.expiry); });
      break;
    case 3:
      fuzz<proto::VoucherSubmission>(bytes,
                                     [](const auto& submission) { check(submission.new_expiry); });
      break;
    case 4:
      fuzz<proto::DeviceEvent>(bytes, [](const auto& event) {
        // A converted event's cause must be one of the five values 0 to 4.
        require(event.cause <= 4);
        check(event.new_state);
      });
      break;
    case 5:
      fuzz<proto::RemoveDeviceEvent>(bytes, [](const auto& event) {
        for (const auto& device : event.new_device_list) check(device);
      });
      break;
    case 6:
      fuzz<proto::AppVersionInfo>(bytes, [](const auto& info) {
        if (info.suggested_upgrade) check(info.suggested_upgrade->version);
      });
      break;
    case 7: {
      const auto parsed = version::Version::parse(bytes);
      if (parsed) check(*parsed);
      break;
    }
    default:
      fuzz_title_case(bytes);
      break;
  }
  return 0;
}

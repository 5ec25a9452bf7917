// Reading the settings of a daemon of another version: the wire message is
// repaired before the strict conversion (a synthesized default for every
// missing or unusable piece, one WARN event per repair), and the recent
// locations are converted leniently.
#pragma once

#include <cstdint>      // std::uint8_t
#include <expected>     // std::expected
#include <optional>     // std::optional
#include <string_view>  // std::string_view
#include <vector>       // std::vector

#include "management_interface.pb.h"  // the generated wire messages
#include "orbelin-tui/integration/lwo_flag.hpp"
#include "orbelin/management/client.hpp"
#include "orbelin/management/management_error.hpp"
#include "types/relay_constraints.hpp"
#include "types/settings.hpp"

namespace orbelin::integration::tolerant {

namespace proto = ::orbelin_daemon::management_interface;

/// The target of every event of the tolerant decoding.
inline constexpr std::string_view kLogTarget = "orbelin_tui::integration::tolerant";

/// A new access method that stands in for one this program cannot use: the
/// nil id, the name "<unsupported by daemon>", disabled, built-in direct.
[[nodiscard]] proto::AccessMethodSetting sentinel_access_method();

/// The three built-in slots of the access-method settings.
enum class BuiltinSlot : std::uint8_t { Direct, OrbelinBridges, EncryptedDnsProxy };

/// "ApiAccessMethodSettings.direct", "ApiAccessMethodSettings.orbelin_bridges"
/// or "ApiAccessMethodSettings.encrypted_dns_proxy": the slot's name in events.
[[nodiscard]] std::string_view builtin_slot_name(BuiltinSlot slot) noexcept;

/// Puts a sentinel into the slot when it is absent (event "slot is missing")
/// or holds no usable method (event "unknown oneof variant"); a slot with a
/// method is left alone.
void patch_builtin_access_method(proto::ApiAccessMethodSettings& settings, BuiltinSlot slot);

/// Repairs `settings` in place so that the strict conversion accepts what an
/// older or newer daemon sends, in this order: the LWO entry of present
/// obfuscation settings (and daemon_has_lwo), absent access-method settings,
/// the three built-in slots, then the custom methods by increasing index.
/// Never repairs absent obfuscation settings.
void patch_settings(proto::Settings& settings);

/// The recent locations, bad entries dropped silently (no type, a multihop
/// entry without entry or exit, a location that does not convert). Absent in,
/// absent out; otherwise a list, possibly empty.
[[nodiscard]] std::optional<std::vector<types::Recent>> convert_recents(
    std::optional<proto::Recents> recents);

/// patch_settings, then the strict conversion without the recents, then the
/// recents by convert_recents. A failed conversion is InvalidResponse.
[[nodiscard]] std::expected<types::Settings, management::ManagementError> convert_settings(
    proto::Settings&& settings);

/// GetSettings on `client`, received as the wire message and read by
/// convert_settings. A failure status is the call's error, mapped as usual.
[[nodiscard]] std::expected<types::Settings, management::ManagementError> get_settings(
    management::ManagementClient& client);

}  // namespace orbelin::integration::tolerant

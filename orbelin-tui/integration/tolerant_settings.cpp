#include "orbelin-tui/integration/tolerant_settings.hpp"

#include <atomic>   // std::atomic
#include <memory>   // std::unique_ptr
#include <string>   // std::string, std::to_string
#include <utility>  // std::move

#include "logging/logging.hpp"
#include "management-interface/types/conversions/relay_constraints.hpp"
#include "management-interface/types/conversions/settings.hpp"
#include "orbelin-tui/integration/rpc_call.hpp"

namespace orbelin::integration::tolerant {
namespace {

std::atomic<bool> g_daemon_has_lwo{false};

constexpr std::string_view kNilUuid = "00000000-0000-0000-0000-000000000000";
// The tests' is_sentinel matches this exact text.
constexpr std::string_view kSentinelName = "<unsupported by daemon>";

// A method this program can use: present, with a member set. A custom proxy
// counts even when its own kind is unset; its conversion refuses it later.
bool has_usable_method(const proto::AccessMethodSetting& setting) {
  // In the protobuf C++ runtime, a oneof member this build does not know parses as an unknown
  // field and leaves the case NOT_SET. It therefore lands here as unusable, the same as an absent
  // access method.
  return setting.has_access_method() &&
         setting.access_method().access_method_case() != proto::AccessMethod::ACCESS_METHOD_NOT_SET;
}

// The final return is reached only for a value outside the three enumerators.
bool slot_present(const proto::ApiAccessMethodSettings& settings, BuiltinSlot slot) {
  switch (slot) {
    case BuiltinSlot::Direct:
      return settings.has_direct();
    case BuiltinSlot::OrbelinBridges:
      return settings.has_orbelin_bridges();
    case BuiltinSlot::EncryptedDnsProxy:
      return settings.has_encrypted_dns_proxy();
  }
  return false;
}

// Marks the slot present.
proto::AccessMethodSetting& mutable_slot(proto::ApiAccessMethodSettings& settings,
                                         BuiltinSlot slot) {
  // EncryptedDnsProxy breaks out to the return below, so every path returns a reference without a
  // default label.
  switch (slot) {
    case BuiltinSlot::Direct:
      return *settings.mutable_direct();
    case BuiltinSlot::OrbelinBridges:
      return *settings.mutable_orbelin_bridges();
    case BuiltinSlot::EncryptedDnsProxy:
      break;
  }
  return *settings.mutable_encrypted_dns_proxy();
}

// One WARN event whose only field is "field", naming the repaired wire path.
void warn_field(std::string message, std::string_view field) {
  logging::warn(kLogTarget, std::move(message), {{"field", std::string(field)}});
}

void patch_lwo(proto::Settings& settings) {
  if (!settings.has_obfuscation_settings()) return;
  proto::ObfuscationSettings& obfuscation = *settings.mutable_obfuscation_settings();
  g_daemon_has_lwo.store(obfuscation.has_lwo(), std::memory_order_relaxed);
  if (obfuscation.has_lwo()) return;
  warn_field("patching missing daemon field with synthesized default; version skew suspected",
             "ObfuscationSettings.lwo");
  // The tests show that this empty entry converts to an LWO setting whose port is "any".
  obfuscation.mutable_lwo();  // present, without a port
}

// Each unusable entry is replaced in place, so the list keeps its length and the other entries
// keep their positions. Events come out by increasing index whatever order the damage was made in.
void patch_custom_methods(proto::ApiAccessMethodSettings& methods) {
  for (int index = 0; index < methods.custom_size(); ++index) {
    proto::AccessMethodSetting& method = *methods.mutable_custom(index);
    if (has_usable_method(method)) continue;
    logging::warn(kLogTarget,
                  "custom access-method has unknown oneof variant; substituting sentinel",
                  {{"index", std::to_string(index)}, {"field", "ApiAccessMethodSettings.custom"}});
    method = sentinel_access_method();
  }
}

// A wholly absent block gets one event, three sentinel slots and no custom methods. The return
// skips the per-slot pass so that no further events follow.
void patch_access_methods(proto::Settings& settings) {
  if (!settings.has_api_access_methods()) {
    warn_field("patching missing daemon field with synthesized defaults; version skew suspected",
               "Settings.api_access_methods");
    proto::ApiAccessMethodSettings& methods = *settings.mutable_api_access_methods();
    *methods.mutable_direct() = sentinel_access_method();
    *methods.mutable_orbelin_bridges() = sentinel_access_method();
    *methods.mutable_encrypted_dns_proxy() = sentinel_access_method();
    return;
  }
  proto::ApiAccessMethodSettings& methods = *settings.mutable_api_access_methods();
  // This fixed order sets the order of the slot events: direct, bridges, then encrypted DNS proxy.
  for (BuiltinSlot slot :
       {BuiltinSlot::Direct, BuiltinSlot::OrbelinBridges, BuiltinSlot::EncryptedDnsProxy}) {
    patch_builtin_access_method(methods, slot);
  }
  patch_custom_methods(methods);
}

// Any of these cases gives nullopt with no log: no type, a multihop entry missing either end, or a
// location that try_from_proto rejects. Conversion errors are dropped.
std::optional<types::Recent> convert_recent(proto::Recent&& recent) {
  switch (recent.type_case()) {
    case proto::Recent::kSinglehop: {
      auto location = management::try_from_proto(std::move(*recent.mutable_singlehop()));
      if (!location) return std::nullopt;
      return types::Recent{types::Recent::Singlehop{std::move(*location)}};
    }
    case proto::Recent::kMultihop: {
      proto::MultihopRecent& multihop = *recent.mutable_multihop();
      // Both ends are checked for presence before either is converted, so a half-filled pair is
      // never passed on.
      if (!multihop.has_entry() || !multihop.has_exit()) return std::nullopt;
      auto entry = management::try_from_proto(std::move(*multihop.mutable_entry()));
      if (!entry) return std::nullopt;
      auto exit = management::try_from_proto(std::move(*multihop.mutable_exit()));
      if (!exit) return std::nullopt;
      return types::Recent{types::Recent::Multihop{std::move(*entry), std::move(*exit)}};
    }
    case proto::Recent::TYPE_NOT_SET:
      break;
  }
  return std::nullopt;
}

}  // namespace

bool daemon_has_lwo() noexcept { return g_daemon_has_lwo.load(std::memory_order_relaxed); }

// mutable_direct sets the oneof case to kDirect, so has_usable_method accepts a sentinel. That is
// why patching an already patched message changes nothing.
proto::AccessMethodSetting sentinel_access_method() {
  proto::AccessMethodSetting sentinel;
  sentinel.mutable_id()->set_value(std::string(kNilUuid));
  sentinel.set_name(std::string(kSentinelName));
  sentinel.set_enabled(false);
  sentinel.mutable_access_method()->mutable_direct();
  return sentinel;
}

std::string_view builtin_slot_name(BuiltinSlot slot) noexcept {
  switch (slot) {
    case BuiltinSlot::Direct:
      return "ApiAccessMethodSettings.direct";
    case BuiltinSlot::OrbelinBridges:
      return "ApiAccessMethodSettings.orbelin_bridges";
    case BuiltinSlot::EncryptedDnsProxy:
      break;
  }
  return "ApiAccessMethodSettings.encrypted_dns_proxy";
}

// An absent slot and a present but unusable slot log different messages; a slot with a usable
// method returns early. The assignment at the end also makes an absent slot present.
void patch_builtin_access_method(proto::ApiAccessMethodSettings& settings, BuiltinSlot slot) {
  if (!slot_present(settings, slot)) {
    warn_field(
        "daemon access-method slot is missing (likely older daemon predating this built-in); "
        "substituting sentinel",
        builtin_slot_name(slot));
  } else if (!has_usable_method(mutable_slot(settings, slot))) {
    warn_field("daemon access-method has unknown oneof variant; substituting sentinel",
               builtin_slot_name(slot));
  } else {
    return;
  }
  mutable_slot(settings, slot) = sentinel_access_method();
}

// The LWO repair runs first, so its event always comes before any access-method event.
void patch_settings(proto::Settings& settings) {
  patch_lwo(settings);
  patch_access_methods(settings);
}

// The reserve uses the wire count, which is an upper bound because bad entries are skipped. Each
// entry is moved out of the message, and the kept entries keep their wire order.
std::optional<std::vector<types::Recent>> convert_recents(std::optional<proto::Recents> recents) {
  if (!recents) return std::nullopt;
  std::vector<types::Recent> converted;
  converted.reserve(static_cast<std::size_t>(recents->recents_size()));
  for (proto::Recent& recent : *recents->mutable_recents()) {
    if (auto kept = convert_recent(std::move(recent))) converted.push_back(std::move(*kept));
  }
  return converted;
}

std::expected<types::Settings, management::ManagementError> convert_settings(
    proto::Settings&& settings) {
  patch_settings(settings);
  std::optional<proto::Recents> recents;
  if (settings.has_recents()) {
    // release_recents hands the submessage to the caller and clears the field. The unique_ptr
    // frees it once its contents are moved into the optional.
    const std::unique_ptr<proto::Recents> taken(settings.release_recents());
    recents.emplace(std::move(*taken));
  }
  auto converted = management::try_from_proto(std::move(settings));
  // A refusal by the strict conversion becomes InvalidResponse, and the recents are then not
  // converted at all.
  if (!converted)
    return std::unexpected(
        management::ManagementError::invalid_response(std::move(converted.error())));
  converted->recents = convert_recents(std::move(recents));
  return std::move(*converted);
}

std::expected<types::Settings, management::ManagementError> get_settings(
    management::ManagementClient& client) {
  auto reply = client.get_settings_raw();
  // A failed call returns its error unchanged, and nothing is patched.
  if (!reply) return std::unexpected(std::move(reply.error()));
  return convert_settings(std::move(*reply));
}

}  // namespace orbelin::integration::tolerant

namespace orbelin::integration {

// The shared client reads settings through the tolerant path instead of the strict one.
// to_call_result maps the result into this method's CallError.
std::expected<types::Settings, CallError> RpcClient::get_settings() {
  return call([](management::ManagementClient& client) {
    return to_call_result(tolerant::get_settings(client));
  });
}

}  // namespace orbelin::integration

/*
 * Gives the account and device of a logged-in DeviceState, and builds the debug forms of Device
 * and DeviceState from the shared debug notation helpers.
 */
#include "types/device.hpp"

#include "types/debug_text.hpp"
#include "types/overloaded.hpp"

namespace orbelin::types {

// Returns a pointer into the variant's LoggedIn payload, or nullptr in the other states; the
// pointer stays valid only while value keeps that alternative.
const AccountAndDevice* DeviceState::logged_in() const noexcept {
  const auto* state = std::get_if<LoggedIn>(&value);
  return state != nullptr ? &state->account_and_device : nullptr;
}

std::string debug(const Device& device) {
  // The creation time goes in as its ISO 8601 text, unquoted, unlike id and name.
  return DebugStruct("Device")
      .field("id", debug_quoted(device.id))
      .field("name", debug_quoted(device.name))
      .field("pubkey", debug(device.pubkey))
      .field("hijack_dns", debug_bool(device.hijack_dns))
      .field("created", device.created.to_iso8601())
      .finish();
}

std::string debug(const DeviceState& state) {
  return std::visit(Overloaded{
                        [](const DeviceState::LoggedIn& logged_in) {
                          const AccountAndDevice& account = logged_in.account_and_device;
                          // Gives LoggedIn(AccountAndDevice { account_number: ..., device: Device
                          // { ... } }), while the other states are bare names.
                          return debug_tuple(
                              "LoggedIn",
                              DebugStruct("AccountAndDevice")
                                  .field("account_number", debug_quoted(account.account_number))
                                  .field("device", debug(account.device))
                                  .finish());
                        },
                        [](const DeviceState::LoggedOut&) { return std::string("LoggedOut"); },
                        [](const DeviceState::Revoked&) { return std::string("Revoked"); },
                    },
                    state.value);
}

}  // namespace orbelin::types

// Where the tunnel goes: the relay list, and the changes of the relay
// constraints. The daemon takes only whole relay settings, so each change
// reads the settings and sends the constraints back with one field replaced,
// all in one locked run; a repeat after a lost connection repeats the whole run.
#include <string>  // std::string

#include "orbelin-tui/integration/relay_selection.hpp"
#include "orbelin-tui/integration/rpc.hpp"
#include "types/relay_rows.hpp"

namespace orbelin::integration {

using management::ManagementClient;
using types::GeographicLocationConstraint;

std::expected<std::vector<types::RelayRow>, CallError> RpcClient::get_relay_locations() {
  return call(
      [](ManagementClient& client) -> std::expected<std::vector<types::RelayRow>, CallError> {
        std::expected<types::RelayList, management::ManagementError> list =
            client.get_relay_locations();
        if (!list) return std::unexpected(CallError(std::move(list.error())));
        return types::build_relay_rows(list->countries);
      });
}

namespace {

// Finds the relay, then sets it as the exit or entry location with `set`.
template <class SetLocation>
std::expected<void, CallError> set_relay(ManagementClient& client, std::string_view hostname,
                                         SetLocation set) {
  std::expected<GeographicLocationConstraint, CallError> location =
      rpc::relay_by_hostname(client, hostname);
  if (!location) return std::unexpected(std::move(location.error()));
  return set(client, std::move(*location));
}

}  // namespace

std::expected<void, CallError> RpcClient::set_exit_relay(std::string_view hostname) {
  return call([hostname](ManagementClient& client) {
    return set_relay(client, hostname, rpc::set_exit_location);
  });
}

std::expected<void, CallError> RpcClient::set_exit_country(std::string_view country) {
  return call([country](ManagementClient& client) {
    return rpc::set_exit_location(client,
                                  GeographicLocationConstraint::country(std::string(country)));
  });
}

std::expected<void, CallError> RpcClient::set_exit_city(std::string_view country,
                                                        std::string_view city) {
  return call([country, city](ManagementClient& client) {
    return rpc::set_exit_location(
        client, GeographicLocationConstraint::city(std::string(country), std::string(city)));
  });
}

std::expected<void, CallError> RpcClient::set_entry_relay(std::string_view hostname) {
  return call([hostname](ManagementClient& client) {
    return set_relay(client, hostname, rpc::set_entry_location);
  });
}

std::expected<void, CallError> RpcClient::set_entry_country(std::string_view country) {
  return call([country](ManagementClient& client) {
    return rpc::set_entry_location(client,
                                   GeographicLocationConstraint::country(std::string(country)));
  });
}

std::expected<void, CallError> RpcClient::set_entry_city(std::string_view country,
                                                         std::string_view city) {
  return call([country, city](ManagementClient& client) {
    return rpc::set_entry_location(
        client, GeographicLocationConstraint::city(std::string(country), std::string(city)));
  });
}

std::expected<void, CallError> RpcClient::set_multihop(bool enabled) {
  return call([enabled](ManagementClient& client) {
    return rpc::change_relay_constraints(client, [enabled](types::RelayConstraints& c) {
      c.wireguard_constraints.use_multihop = enabled;
    });
  });
}

std::expected<void, CallError> RpcClient::set_ip_version(
    types::Constraint<tunnel::IpVersion> ip_version) {
  return call([ip_version](ManagementClient& client) {
    return rpc::change_relay_constraints(client, [ip_version](types::RelayConstraints& c) {
      c.wireguard_constraints.ip_version = ip_version;
    });
  });
}

std::expected<void, CallError> RpcClient::set_relay_settings(const types::RelaySettings& settings) {
  return call([&settings](ManagementClient& client) {
    return to_call_result(client.set_relay_settings(settings));
  });
}

}  // namespace orbelin::integration

// Where the tunnel goes: the relay list, and the changes of the relay
// constraints. The daemon takes only whole relay settings, so each change
// reads the settings and sends the constraints back with one field replaced,
// all in one locked run; a repeat after a lost connection repeats the whole run.
#include <string>   // std::string
#include <utility>  // std::move

#include "orbelin-tui/integration/relay_selection.hpp"
#include "orbelin-tui/integration/rpc_call.hpp"
#include "types/relay_rows.hpp"

namespace orbelin::integration {

using management::ManagementClient;
using types::GeographicLocationConstraint;

// Rows are built from the countries inside the locked body, so a repeat fetches and builds them
// again. A client error is wrapped in CallError, and build_relay_rows's result becomes the value.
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

// Where a location goes: rpc::set_exit_location or rpc::set_entry_location.
using SetLocation = std::expected<void, CallError> (*)(ManagementClient&,
                                                       GeographicLocationConstraint);

// The hostname lookup and the setting run in one body, so a repeat after a lost connection looks
// the relay up again. A failed lookup returns before set is called.
std::expected<void, CallError> set_relay(RpcClient& rpc, SetLocation set,
                                         std::string_view hostname) {
  return rpc.call([set, hostname](ManagementClient& client) -> std::expected<void, CallError> {
    std::expected<GeographicLocationConstraint, CallError> location =
        rpc::relay_by_hostname(client, hostname);
    if (!location) return std::unexpected(std::move(location.error()));
    return set(client, std::move(*location));
  });
}

// The country is copied into the constraint, and no lookup is made before set.
std::expected<void, CallError> set_country(RpcClient& rpc, SetLocation set,
                                           std::string_view country) {
  return rpc.call([set, country](ManagementClient& client) {
    return set(client, GeographicLocationConstraint::country(std::string(country)));
  });
}

// The city constraint is built from copies of both texts on each run.
std::expected<void, CallError> set_city(RpcClient& rpc, SetLocation set, std::string_view country,
                                        std::string_view city) {
  return rpc.call([set, country, city](ManagementClient& client) {
    return set(client, GeographicLocationConstraint::city(std::string(country), std::string(city)));
  });
}

}  // namespace

// The exit and entry forms differ only in the SetLocation they pass.
std::expected<void, CallError> RpcClient::set_exit_relay(std::string_view hostname) {
  return set_relay(*this, rpc::set_exit_location, hostname);
}

std::expected<void, CallError> RpcClient::set_exit_country(std::string_view country) {
  return set_country(*this, rpc::set_exit_location, country);
}

std::expected<void, CallError> RpcClient::set_exit_city(std::string_view country,
                                                        std::string_view city) {
  return set_city(*this, rpc::set_exit_location, country, city);
}

std::expected<void, CallError> RpcClient::set_entry_relay(std::string_view hostname) {
  return set_relay(*this, rpc::set_entry_location, hostname);
}

std::expected<void, CallError> RpcClient::set_entry_country(std::string_view country) {
  return set_country(*this, rpc::set_entry_location, country);
}

std::expected<void, CallError> RpcClient::set_entry_city(std::string_view country,
                                                         std::string_view city) {
  return set_city(*this, rpc::set_entry_location, country, city);
}

// change_relay_constraints is handed a mutator that replaces only use_multihop; the other
// constraints are sent back as they were read.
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

// The settings are captured by reference. call() runs the body before it returns, so the caller's
// object stays valid, and a repeat sends the same settings.
std::expected<void, CallError> RpcClient::set_relay_settings(const types::RelaySettings& settings) {
  return call([&settings](ManagementClient& client) {
    return to_call_result(client.set_relay_settings(settings));
  });
}

}  // namespace orbelin::integration

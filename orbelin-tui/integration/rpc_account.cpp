// The account and device calls. Every run builds its request from copies of
// the caller's texts, so a repeat sends the same request.
#include <string>

#include "orbelin-tui/integration/rpc_call.hpp"

namespace orbelin::integration {

using management::ManagementClient;

std::expected<void, CallError> RpcClient::login_account(std::string_view account_number) {
  return call([account_number](ManagementClient& client) {
    return to_call_result(client.login_account(std::string(account_number)));
  });
}

std::expected<void, CallError> RpcClient::logout_account() {
  return call([](ManagementClient& client) { return to_call_result(client.logout_account()); });
}

std::expected<types::AccountData, CallError> RpcClient::get_account_data(
    std::string_view account_number) {
  return call([account_number](ManagementClient& client) {
    return to_call_result(client.get_account_data(std::string(account_number)));
  });
}

std::expected<types::VoucherSubmission, CallError> RpcClient::submit_voucher(
    std::string_view voucher) {
  return call([voucher](ManagementClient& client) {
    return to_call_result(client.submit_voucher(std::string(voucher)));
  });
}

std::expected<DeviceAndAccount, CallError> RpcClient::update_device() {
  std::expected<types::DeviceState, CallError> state = call([](ManagementClient& client) {
    // The daemon's answer to the refresh does not matter: the device state
    // read next is what counts, and only its failure can cause a repeat.
    (void)client.update_device();
    return to_call_result(client.get_device());
  });
  if (!state) return std::unexpected(std::move(state.error()));

  const types::AccountAndDevice* logged_in = state->logged_in();
  if (logged_in == nullptr) return DeviceAndAccount{std::nullopt, std::move(*state)};
  // A call of its own: the lock was released after GetDevice.
  std::expected<types::AccountData, CallError> account =
      get_account_data(logged_in->account_number);
  if (!account) return std::unexpected(std::move(account.error()));
  return DeviceAndAccount{std::move(*account), std::move(*state)};
}

std::expected<std::vector<types::Device>, CallError> RpcClient::list_devices(
    std::string_view account_number) {
  return call([account_number](ManagementClient& client) {
    return to_call_result(client.list_devices(std::string(account_number)));
  });
}

std::expected<void, CallError> RpcClient::remove_device(std::string_view account_number,
                                                        std::string_view device_id) {
  return call([account_number, device_id](ManagementClient& client) {
    return to_call_result(
        client.remove_device(std::string(account_number), std::string(device_id)));
  });
}

}  // namespace orbelin::integration

// The account, device and version-info calls of ManagementClient.
#include <google/protobuf/empty.pb.h>
#include <google/protobuf/wrappers.pb.h>

#include <string>   // std::string
#include <utility>  // std::move

#include "converted_reply.hpp"
#include "management-interface/types/conversions/device.hpp"
#include "orbelin/management/client.hpp"

namespace orbelin::management {
namespace {

using detail::converted;
using google::protobuf::Empty;
using google::protobuf::StringValue;

// Moves the text into the StringValue request that the account calls send.
StringValue string_value(std::string text) {
  StringValue message;
  message.set_value(std::move(text));
  return message;
}

}  // namespace

std::expected<void, ManagementError> ManagementClient::login_account(std::string account_number) {
  // The account number is the whole request. unary_without_reply reads the reply into an Empty, so
  // only success or an error comes back.
  return unary_without_reply(Method::LoginAccount, string_value(std::move(account_number)));
}

std::expected<void, ManagementError> ManagementClient::logout_account() {
  // Logout sends the client's own name, kClientName, as disconnect_tunnel does, rather than an
  // account number.
  return unary_without_reply(Method::LogoutAccount, string_value(std::string(kClientName)));
}

std::expected<types::AccountData, ManagementError> ManagementClient::get_account_data(
    std::string account_number) {
  // If the call fails, its error passes through unchanged. If the AccountData reply cannot be
  // converted, that failure becomes an InvalidResponse error.
  return converted(
      unary<proto::AccountData>(Method::GetAccountData, string_value(std::move(account_number))));
}

std::expected<types::VoucherSubmission, ManagementError> ManagementClient::submit_voucher(
    std::string voucher) {
  return converted(
      unary<proto::VoucherSubmission>(Method::SubmitVoucher, string_value(std::move(voucher))));
}

std::expected<types::DeviceState, ManagementError> ManagementClient::get_device() {
  // The request is empty. The DeviceState reply is converted into its domain type in the same way.
  return converted(unary<proto::DeviceState>(Method::GetDevice, Empty{}));
}

std::expected<void, ManagementError> ManagementClient::update_device() {
  return unary_without_reply(Method::UpdateDevice, Empty{});
}

std::expected<std::vector<types::Device>, ManagementError> ManagementClient::list_devices(
    std::string account_number) {
  // The DeviceList reply converts into a vector of domain devices, one for each entry.
  return converted(
      unary<proto::DeviceList>(Method::ListDevices, string_value(std::move(account_number))));
}

std::expected<void, ManagementError> ManagementClient::remove_device(std::string account_number,
                                                                     std::string device_id) {
  // device_removal_to_proto packs both identifiers into the single request message.
  return unary_without_reply(
      Method::RemoveDevice,
      device_removal_to_proto(std::move(account_number), std::move(device_id)));
}

std::expected<version::AppVersionInfo, ManagementError> ManagementClient::get_version_info() {
  // The version info is converted from the protobuf reply like the other replies here.
  return converted(unary<proto::AppVersionInfo>(Method::GetVersionInfo, Empty{}));
}

}  // namespace orbelin::management

// The client operations whose replies are the settings and access methods.
#include <utility>  // std::move

#include <google/protobuf/empty.pb.h>

#include "management-interface/types/conversions/access_method.hpp"
#include "management-interface/types/conversions/settings.hpp"
#include "orbelin/management/client.hpp"

namespace orbelin::management {
namespace {

// A reply that does not convert fails the call with InvalidResponse.
template <class T>
std::expected<T, ManagementError> converted_reply(Converted<T>&& converted) {
  if (!converted) return std::unexpected(ManagementError::invalid_response(std::move(converted.error())));
  return std::move(*converted);
}

}  // namespace

std::expected<types::AccessMethodSetting, ManagementError> ManagementClient::get_current_api_access_method() {
  auto reply = unary<proto::AccessMethodSetting>(Method::GetCurrentApiAccessMethod, google::protobuf::Empty{});
  if (!reply) return std::unexpected(std::move(reply.error()));
  return converted_reply(try_from_proto(std::move(*reply)));
}

std::expected<proto::Settings, ManagementError> ManagementClient::get_settings_raw() {
  return unary<proto::Settings>(Method::GetSettings, google::protobuf::Empty{});
}

std::expected<types::Settings, ManagementError> ManagementClient::get_settings() {
  auto reply = get_settings_raw();
  if (!reply) return std::unexpected(std::move(reply.error()));
  return converted_reply(try_from_proto(std::move(*reply)));
}

}  // namespace orbelin::management

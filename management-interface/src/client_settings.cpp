// The client operations whose replies are the settings and access methods.
#include <utility>  // std::move

#include <google/protobuf/empty.pb.h>

#include "converted_reply.hpp"
#include "orbelin/management/client.hpp"

namespace orbelin::management {

// Converted like the other replies: a call error passes through, and a failed conversion becomes
// InvalidResponse.
std::expected<types::AccessMethodSetting, ManagementError> ManagementClient::get_current_api_access_method() {
  return detail::converted(
      unary<proto::AccessMethodSetting>(Method::GetCurrentApiAccessMethod, google::protobuf::Empty{}));
}

std::expected<proto::Settings, ManagementError> ManagementClient::get_settings_raw() {
  // Returns the Settings message exactly as received, without conversion.
  return unary<proto::Settings>(Method::GetSettings, google::protobuf::Empty{});
}

std::expected<types::Settings, ManagementError> ManagementClient::get_settings() {
  // Converts the raw reply, so both settings getters share one call path.
  return detail::converted(get_settings_raw());
}

}  // namespace orbelin::management

// The tunnel-state and relay-list queries of ManagementClient.
#include <google/protobuf/arena.h>
#include <google/protobuf/empty.pb.h>

#include <utility>  // std::move

#include "converted_reply.hpp"
#include "orbelin/management/client.hpp"

namespace orbelin::management {

std::expected<tunnel::TunnelState, ManagementError> ManagementClient::get_tunnel_state() {
  return detail::converted(
      unary<proto::TunnelState>(Method::GetTunnelState, google::protobuf::Empty{}));
}

std::expected<types::RelayList, ManagementError> ManagementClient::get_relay_locations() {
  // The list is large and converted at once: its wire form lives on an arena.
  google::protobuf::Arena arena;
  auto* reply = google::protobuf::Arena::CreateMessage<proto::RelayList>(&arena);
  if (auto done = unary(Method::GetRelayLocations, google::protobuf::Empty{}, *reply); !done) {
    return std::unexpected(std::move(done.error()));
  }
  return detail::reply_value(try_from_proto(std::move(*reply)));
}

}  // namespace orbelin::management

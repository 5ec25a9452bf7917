#include "management-interface/types/conversions/daemon_event.hpp"

#include <utility>

namespace orbelin::management {

std::expected<proto::DaemonEvent, DecodeError> decode_daemon_event(std::string_view bytes) {
  return decode<proto::DaemonEvent>(bytes);
}

std::expected<proto::LogMessage, DecodeError> decode_log_message(std::string_view bytes) {
  return decode<proto::LogMessage>(bytes);
}

std::expected<types::LeakInfo, ManagementError> try_from_proto(proto::LeakInfo&& leak) {
  types::LeakInfo result;
  result.ip_addrs.reserve(static_cast<std::size_t>(leak.ip_addrs_size()));
  for (const auto& text : leak.ip_addrs()) {
    auto address = net::IpAddr::parse(text);
    if (!address) return std::unexpected(ManagementError::ip_addr(IpAddrParseError{}));
    result.ip_addrs.push_back(*address);
  }
  result.interface = std::move(*leak.mutable_interface());
  return result;
}

}  // namespace orbelin::management

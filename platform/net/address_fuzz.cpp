// Feeds arbitrary text to every address parser. Whatever a parser accepts
// must print to a text that parses back to the same value and prints the
// same again; addresses we accept must also be addresses to the C library.
#include <arpa/inet.h>  // inet_pton

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/net/ip_addr.hpp"
#include "platform/net/ip_network.hpp"
#include "platform/net/socket_addr.hpp"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

template <typename T>
void round_trip(std::string_view text, std::size_t max_length) {
  const auto parsed = T::parse(text);
  if (!parsed) return;
  const std::string printed = parsed->to_string();
  check(printed.size() <= max_length);
  const auto again = T::parse(printed);
  check(again.has_value() && *again == *parsed);
  check(again->to_string() == printed);
}

template <typename Bytes>
void agrees_with_libc(int family, const std::string& text, const Bytes& ours) {
  Bytes theirs{};
  check(::inet_pton(family, text.c_str(), theirs.data()) == 1);
  check(theirs == ours);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  round_trip<orbelin::net::Ipv4Addr>(text, 15);
  round_trip<orbelin::net::Ipv6Addr>(text, 39);
  round_trip<orbelin::net::IpAddr>(text, 39);
  round_trip<orbelin::net::SocketAddr>(text, 47);
  round_trip<orbelin::net::IpNetwork>(text, 43);

  // The C library needs a NUL-terminated text; an inner NUL would cut it.
  if (text.find('\0') == std::string::npos) {
    if (const auto v4 = orbelin::net::Ipv4Addr::parse(text)) agrees_with_libc(AF_INET, text, v4->octets());
    if (const auto v6 = orbelin::net::Ipv6Addr::parse(text)) agrees_with_libc(AF_INET6, text, v6->octets());
  }
  if (const auto network = orbelin::net::IpNetwork::parse(text)) {
    const auto base = orbelin::net::IpNetwork::create(network->network_address(), network->prefix());
    check(base.has_value() && !base->has_host_bits());
  }
  return 0;
}

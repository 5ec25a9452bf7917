// The structured setters against the fake daemon: what each sends, that a
// repeat after a lost connection sends the same request, and which failures
// come back after one attempt.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "management-interface/testing/wire.hpp"
#include "orbelin-tui/integration/call_test_support.hpp"

namespace orbelin::integration {
namespace {

using namespace orbelin::integration::testing;
using management::testing::field_bytes;
using management::testing::field_varint;
using management::testing::hex;
using MKind = management::ManagementErrorKind;

// The expected access-method requests embed this text verbatim.
constexpr const char* kId = "67e55044-10b1-426f-9247-bb680e5fe0c8";

types::AccessMethodId access_method_id() {
  return types::AccessMethodId{text::Uuid::parse(kId).value()};
}

// The addresses mix IPv4 and IPv6. The DNS case expects them on the wire in exactly this order.
types::DnsOptions custom_dns() {
  types::DnsOptions options;
  options.state = types::DnsState::Custom;
  for (const char* address : {"9.9.9.9", "2620:fe::fe", "1.1.1.1"}) {
    options.custom_options.addresses.push_back(net::IpAddr::parse(address).value());
  }
  return options;
}

class SettersTest : public DaemonTest {};

// Each case fails once with `UNAVAILABLE`. It then expects two identical requests to its method
// and two requests in total, so the repeat adds no other call.
TEST_F(SettersTest, RepeatAfterALostConnectionSendsTheSameRequest) {
  struct Case {
    const char* label;
    std::function<std::expected<void, CallError>(RpcClient&)> op;
    FakeMethod method;
    std::string bytes;
  };
  types::ObfuscationSettings quic;
  quic.selected_obfuscation = types::SelectedObfuscation::Quic;
  const Case cases[] = {
      {"custom DNS servers keep their order",
       [](RpcClient& r) { return r.set_dns_options(custom_dns()); }, FakeMethod::SetDnsOptions,
       field_varint(1, 1) + field_bytes(2, "") +
           field_bytes(3, field_bytes(1, "9.9.9.9") + field_bytes(1, "2620:fe::fe") +
                              field_bytes(1, "1.1.1.1"))},
      {"obfuscation", [&](RpcClient& r) { return r.set_obfuscation_settings(quic); },
       FakeMethod::SetObfuscationSettings, hex("08 05 12 00 1a 00 22 00 2a 00")},
      {"MTU", [](RpcClient& r) { return r.set_wireguard_mtu(1280); }, FakeMethod::SetWireguardMtu,
       hex("08 80 0a")},
      {"no MTU is the empty request",
       [](RpcClient& r) { return r.set_wireguard_mtu(std::nullopt); }, FakeMethod::SetWireguardMtu,
       ""},
      {"quantum resistance off",
       [](RpcClient& r) {
         return r.set_quantum_resistant_tunnel(types::QuantumResistantState::Off);
       },
       FakeMethod::SetQuantumResistantTunnel, hex("08 01")},
      {"override removal sends the hostname alone",
       [](RpcClient& r) {
         // With both optional parts absent, the request carries only the hostname field.
         return r.set_relay_override({"se-got-wg-001", std::nullopt, std::nullopt});
       },
       FakeMethod::SetRelayOverride, field_bytes(1, "se-got-wg-001")},
      {"active access method",
       [](RpcClient& r) { return r.set_api_access_method(access_method_id()); },
       FakeMethod::SetApiAccessMethod, field_bytes(1, kId)},
      {"access method setting",
       [](RpcClient& r) {
         return r.update_api_access_method(
             {access_method_id(), "Bridges", true, {types::BuiltInAccessMethod::Bridges}});
       },
       FakeMethod::UpdateApiAccessMethod,
       field_bytes(1, field_bytes(1, kId)) + field_bytes(2, "Bridges") + field_varint(3, 1) +
           field_bytes(4, hex("12 00"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    daemon_.clear_requests();
    daemon_.fail_next(c.method, grpc::StatusCode::UNAVAILABLE);
    const std::expected<void, CallError> result = c.op(rpc());
    ASSERT_TRUE(result.has_value()) << result.error().debug();
    EXPECT_EQ(daemon_.requests(c.method), (std::vector<std::string>{c.bytes, c.bytes}));
    // The total count proves that no method besides `c.method` was called.
    EXPECT_EQ(daemon_.request_count(), 2U);
  }
}

// None of these errors counts as a lost connection, so each returns after one request.
// `ALREADY_EXISTS` maps to `ApiAccessMethodExists` only with the message shown, and any other
// message stays `Rpc`.
TEST_F(SettersTest, OtherFailuresComeBackAfterOneAttempt) {
  struct Case {
    const char* label;
    std::function<std::expected<void, CallError>(RpcClient&)> op;
    FakeMethod method;
    grpc::StatusCode code;
    const char* message;
    MKind kind;
  };
  const types::AccessMethodSetting setting{
      access_method_id(), "Home", false, {types::BuiltInAccessMethod::Direct}};
  const Case cases[] = {
      {"permission denied", [](RpcClient& r) { return r.set_dns_options(custom_dns()); },
       FakeMethod::SetDnsOptions, grpc::StatusCode::PERMISSION_DENIED, "", MKind::Rpc},
      {"channel not ready", [](RpcClient& r) { return r.set_wireguard_mtu(1300); },
       FakeMethod::SetWireguardMtu, grpc::StatusCode::UNKNOWN, "Service was not ready: x",
       MKind::Rpc},
      {"name taken", [&](RpcClient& r) { return r.update_api_access_method(setting); },
       FakeMethod::UpdateApiAccessMethod, grpc::StatusCode::ALREADY_EXISTS,
       "api_access_method_exists", MKind::ApiAccessMethodExists},
      {"already exists for another reason",
       [&](RpcClient& r) { return r.update_api_access_method(setting); },
       FakeMethod::UpdateApiAccessMethod, grpc::StatusCode::ALREADY_EXISTS, "other", MKind::Rpc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    daemon_.clear_requests();
    // The message matters: it decides the error kind in the name-taken cases.
    daemon_.fail_next(c.method, c.code, c.message);
    const std::expected<void, CallError> result = c.op(rpc());
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(error_kind(result.error()), c.kind);
    EXPECT_EQ(daemon_.request_count(), 1U);
  }
}

}  // namespace
}  // namespace orbelin::integration

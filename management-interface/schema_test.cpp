// The generated service must match the daemon's method table: names, order,
// streaming kinds and message types. A mismatch here means wrong request paths
// or undecodable replies at run time.
#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>

#include <array>
#include <string_view>

#include "management_interface.grpc.pb.h"
#include "management_interface.pb.h"

namespace {

namespace mi = orbelin_daemon::management_interface;

// Only server streaming has a kind here. The test separately requires that no method streams from
// the client.
enum class Kind { Unary, Stream };

// One row per service method. Request and reply are fully qualified protobuf type names, compared
// with each descriptor's full_name().
struct Method {
  std::string_view name;
  Kind kind;
  std::string_view request;
  std::string_view reply;
};

// Well-known wrapper and Empty types, written by their full names as the descriptor reports them.
constexpr std::string_view kEmpty = "google.protobuf.Empty";
constexpr std::string_view kBool = "google.protobuf.BoolValue";
constexpr std::string_view kString = "google.protobuf.StringValue";
constexpr std::string_view kUInt32 = "google.protobuf.UInt32Value";
constexpr std::string_view kInt32 = "google.protobuf.Int32Value";
// String literal concatenation makes each row one literal. For example, MSG("TunnelState") is
// "orbelin_daemon.management_interface.TunnelState". The macro is undefined right after the table.
#define MSG(name) "orbelin_daemon.management_interface." name

// The array's size is fixed at 41. Extra rows fail to compile. Missing rows would be
// value-initialized with empty names and then fail the name comparison.
constexpr std::array<Method, 41> kMethods{{
    {"ConnectTunnel", Kind::Unary, kEmpty, kBool},
    {"DisconnectTunnel", Kind::Unary, kString, kBool},
    {"ReconnectTunnel", Kind::Unary, kEmpty, kBool},
    {"GetTunnelState", Kind::Unary, kEmpty, MSG("TunnelState")},
    {"EventsListen", Kind::Stream, kEmpty, MSG("DaemonEvent")},
    {"GetCurrentVersion", Kind::Unary, kEmpty, kString},
    {"GetVersionInfo", Kind::Unary, kEmpty, MSG("AppVersionInfo")},
    {"GetRelayLocations", Kind::Unary, kEmpty, MSG("RelayList")},
    {"SetRelaySettings", Kind::Unary, MSG("RelaySettings"), kEmpty},
    {"SetObfuscationSettings", Kind::Unary, MSG("ObfuscationSettings"), kEmpty},
    {"GetSettings", Kind::Unary, kEmpty, MSG("Settings")},
    {"SetAllowLan", Kind::Unary, kBool, kEmpty},
    {"SetLockdownMode", Kind::Unary, kBool, kEmpty},
    {"SetAutoConnect", Kind::Unary, kBool, kEmpty},
    {"SetWireguardMtu", Kind::Unary, kUInt32, kEmpty},
    {"SetEnableIpv6", Kind::Unary, kBool, kEmpty},
    {"SetQuantumResistantTunnel", Kind::Unary, MSG("QuantumResistantState"), kEmpty},
    {"SetEnableZemra", Kind::Unary, kBool, kEmpty},
    {"SetZemraDirectOnly", Kind::Unary, kBool, kEmpty},
    {"SetDnsOptions", Kind::Unary, MSG("DnsOptions"), kEmpty},
    {"SetRelayOverride", Kind::Unary, MSG("RelayOverride"), kEmpty},
    {"ClearAllRelayOverrides", Kind::Unary, kEmpty, kEmpty},
    {"LoginAccount", Kind::Unary, kString, kEmpty},
    {"LogoutAccount", Kind::Unary, kString, kEmpty},
    {"GetAccountData", Kind::Unary, kString, MSG("AccountData")},
    {"SubmitVoucher", Kind::Unary, kString, MSG("VoucherSubmission")},
    {"GetDevice", Kind::Unary, kEmpty, MSG("DeviceState")},
    {"UpdateDevice", Kind::Unary, kEmpty, kEmpty},
    {"ListDevices", Kind::Unary, kString, MSG("DeviceList")},
    {"RemoveDevice", Kind::Unary, MSG("DeviceRemoval"), kEmpty},
    {"RotateWireguardKey", Kind::Unary, kEmpty, kEmpty},
    {"SetApiAccessMethod", Kind::Unary, MSG("Uuid"), kEmpty},
    {"UpdateApiAccessMethod", Kind::Unary, MSG("AccessMethodSetting"), kEmpty},
    {"GetCurrentApiAccessMethod", Kind::Unary, kEmpty, MSG("AccessMethodSetting")},
    {"GetSplitTunnelProcesses", Kind::Stream, kEmpty, kInt32},
    {"AddSplitTunnelProcess", Kind::Unary, kInt32, kEmpty},
    {"RemoveSplitTunnelProcess", Kind::Unary, kInt32, kEmpty},
    {"AddSplitTunnelApp", Kind::Unary, kString, kEmpty},
    {"RemoveSplitTunnelApp", Kind::Unary, kString, kEmpty},
    {"SetSplitTunnelState", Kind::Unary, kBool, kEmpty},
    {"LogListen", Kind::Stream, kEmpty, MSG("LogMessage")},
}};

#undef MSG

// Returns nullptr when the file has no such service, so each test asserts non-null before using
// it.
const google::protobuf::ServiceDescriptor* service() {
  // Reaching the file through a generated message keeps its descriptors linked in.
  return mi::TunnelState::descriptor()->file()->FindServiceByName("ManagementService");
}

// The descriptor's name and the generated stub's service_full_name() are checked separately.
// Method paths are that full name, a slash and the method name.
TEST(ManagementSchema, ServiceHasItsFullName) {
  ASSERT_NE(service(), nullptr);
  EXPECT_EQ(service()->full_name(), "orbelin_daemon.management_interface.ManagementService");
  EXPECT_EQ(std::string_view{mi::ManagementService::service_full_name()},
            "orbelin_daemon.management_interface.ManagementService");
}

// The count is asserted first so that kMethods[i] stays in range for every descriptor index.
TEST(ManagementSchema, MethodsFollowTheTableInOrder) {
  const auto* svc = service();
  ASSERT_NE(svc, nullptr);
  ASSERT_EQ(svc->method_count(), static_cast<int>(kMethods.size()));
  for (int i = 0; i < svc->method_count(); ++i) {
    const auto& want = kMethods[static_cast<std::size_t>(i)];
    const auto* got = svc->method(i);
    SCOPED_TRACE(want.name);
    EXPECT_EQ(got->name(), want.name);
    // No row can express client streaming, so every method must have none.
    EXPECT_FALSE(got->client_streaming());
    EXPECT_EQ(got->server_streaming(), want.kind == Kind::Stream);
    EXPECT_EQ(got->input_type()->full_name(), want.request);
    EXPECT_EQ(got->output_type()->full_name(), want.reply);
  }
}

// Counts the table's own rows. The previous test ties each row to the descriptor, so this pins the
// service's mix of kinds.
TEST(ManagementSchema, ThirtyEightUnaryAndThreeStreams) {
  int streams = 0;
  for (const auto& m : kMethods) {
    streams += m.kind == Kind::Stream ? 1 : 0;
  }
  // The three streams are EventsListen, GetSplitTunnelProcesses and LogListen.
  EXPECT_EQ(streams, 3);
  // 41 rows minus 3 streams leaves 38 unary methods.
  EXPECT_EQ(static_cast<int>(kMethods.size()) - streams, 38);
}

}  // namespace

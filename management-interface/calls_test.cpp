// The account, device, version-info and structured-setter calls against the
// fake daemon: request bytes, converted replies and status mappings.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "management-interface/test_support/connected_client.hpp"
#include "management-interface/testing/wire.hpp"
#include "orbelin/management/client.hpp"
#include "testing/fake-daemon/demo_scenario.hpp"

namespace orbelin::management {
namespace {

using namespace orbelin::management::testing;
using FakeMethod = orbelin::testing::Method;
using Kind = ManagementErrorKind;

// One fixed UUID, used both to build access-method ids and as the text those requests are expected
// to carry.
constexpr const char* kId = "67e55044-10b1-426f-9247-bb680e5fe0c8";

using CallsTest = ConnectedClientTest;

// Encodes a device message with the given id in field 1, 32 'k' characters in field 3 and, in
// field 6, a nested varint shaped like `timestamp_bytes`. The "devices" case further down shows
// that leaving these fields out fails with "missing 'created' field".
std::string device_bytes(const std::string& id) {
  return field_bytes(1, id) + field_bytes(3, std::string(32, 'k')) + field_bytes(6, field_varint(1, 1'704'164'645));
}

// Wraps a seconds count as a nested message in field 2; the account and voucher replies carry
// their time this way.
std::string timestamp_bytes(std::int64_t seconds) { return field_bytes(2, field_varint(1, seconds)); }

types::AccessMethodId access_method_id() { return types::AccessMethodId{text::Uuid::parse(kId).value()}; }

// Turns an expected-like result into an optional error: empty on success, otherwise the error
// moved out of the by-value copy. The table tests use it to give every call the same signature.
template <class Result>
std::optional<ManagementError> error_of(Result result) {
  if (result) return std::nullopt;
  return std::move(result.error());
}

// Each case runs one client call and requires exactly one request on the fake daemon, with the
// expected method and exact encoded bytes. An empty expected string means the request message has
// no field set at all.
TEST_F(CallsTest, RequestBytesOfEachOperation) {
  struct Case {
    const char* label;
    std::function<bool(ManagementClient&)> op;
    FakeMethod method;
    std::string bytes;
  };
  types::ObfuscationSettings quic;
  quic.selected_obfuscation = types::SelectedObfuscation::Quic;
  // Pairs such as "remove device without id", "no MTU" and the two quantum cases show that empty
  // or absent values add no bytes to the request.
  const Case cases[] = {
      {"login", [](auto& c) { return c.login_account("1234").has_value(); }, FakeMethod::LoginAccount,
       field_bytes(1, "1234")},
      {"logout sends the client name", [](auto& c) { return c.logout_account().has_value(); },
       FakeMethod::LogoutAccount, field_bytes(1, "orbelin-tui")},
      {"account data", [](auto& c) { return c.get_account_data("1234").has_value(); }, FakeMethod::GetAccountData,
       field_bytes(1, "1234")},
      {"voucher", [](auto& c) { return c.submit_voucher("ABCD-EFGH").has_value(); }, FakeMethod::SubmitVoucher,
       field_bytes(1, "ABCD-EFGH")},
      {"device", [](auto& c) { return c.get_device().has_value(); }, FakeMethod::GetDevice, ""},
      {"update device", [](auto& c) { return c.update_device().has_value(); }, FakeMethod::UpdateDevice, ""},
      {"list devices", [](auto& c) { return c.list_devices("1234").has_value(); }, FakeMethod::ListDevices,
       field_bytes(1, "1234")},
      {"remove device", [](auto& c) { return c.remove_device("1234", "d-1").has_value(); },
       FakeMethod::RemoveDevice, field_bytes(1, "1234") + field_bytes(2, "d-1")},
      {"remove device without id", [](auto& c) { return c.remove_device("1234", "").has_value(); },
       FakeMethod::RemoveDevice, field_bytes(1, "1234")},
      {"version info", [](auto& c) { return c.get_version_info().has_value(); }, FakeMethod::GetVersionInfo, ""},
      {"relay settings", [](auto& c) { return c.set_relay_settings({}).has_value(); }, FakeMethod::SetRelaySettings,
       field_bytes(2, field_bytes(4, field_bytes(3, "0.0.0.0/0") + field_bytes(3, "::/0")))},
      {"dns options", [](auto& c) { return c.set_dns_options({}).has_value(); }, FakeMethod::SetDnsOptions,
       hex("12 00 1a 00")},
      {"obfuscation", [&](auto& c) { return c.set_obfuscation_settings(quic).has_value(); },
       FakeMethod::SetObfuscationSettings, hex("08 05 12 00 1a 00 22 00 2a 00")},
      {"no MTU is the empty request", [](auto& c) { return c.set_wireguard_mtu(std::nullopt).has_value(); },
       FakeMethod::SetWireguardMtu, ""},
      {"MTU 1280", [](auto& c) { return c.set_wireguard_mtu(1280).has_value(); }, FakeMethod::SetWireguardMtu,
       hex("08 80 0a")},
      {"quantum off", [](auto& c) { return c.set_quantum_resistant_tunnel(types::QuantumResistantState::Off).has_value(); },
       FakeMethod::SetQuantumResistantTunnel, hex("08 01")},
      {"quantum on", [](auto& c) { return c.set_quantum_resistant_tunnel(types::QuantumResistantState::On).has_value(); },
       FakeMethod::SetQuantumResistantTunnel, ""},
      {"relay override",
       [](auto& c) {
         return c.set_relay_override({"se-got-wg-001", std::nullopt, net::Ipv6Addr::parse("fc00::1").value()})
             .has_value();
       },
       FakeMethod::SetRelayOverride, field_bytes(1, "se-got-wg-001") + field_bytes(3, "fc00::1")},
      {"active access method", [](auto& c) { return c.set_api_access_method(access_method_id()).has_value(); },
       FakeMethod::SetApiAccessMethod, field_bytes(1, kId)},
      {"update access method",
       [](auto& c) {
         return c.update_api_access_method({access_method_id(), "Bridges", true, {types::BuiltInAccessMethod::Bridges}})
             .has_value();
       },
       FakeMethod::UpdateApiAccessMethod,
       field_bytes(1, field_bytes(1, kId)) + field_bytes(2, "Bridges") + field_varint(3, 1) + field_bytes(4, hex("12 00"))},
  };
  // These three calls must convert their replies for `op` to return true. The invalid-response
  // test below shows that empty replies to the device and account calls fail conversion, which
  // would stop the loop at its ASSERT.
  daemon_.set_reply(FakeMethod::GetAccountData, timestamp_bytes(0));
  daemon_.set_reply(FakeMethod::SubmitVoucher, timestamp_bytes(0));
  daemon_.set_reply(FakeMethod::GetDevice, field_varint(1, 1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Clearing before each call lets `requests()` hold only this case's request, so the size check
    // catches any call that sends two requests.
    daemon_.clear_requests();
    ASSERT_TRUE(c.op(client()));
    const auto requests = daemon_.requests();
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].method, c.method);
    EXPECT_EQ(requests[0].bytes, c.bytes);
  }
}

// Each reply is built by hand, and the client's converted value is checked on one field that
// proves the nesting was read correctly.
TEST_F(CallsTest, RepliesAreConverted) {
  // The device state nests an account number and a full device, so `logged_in()` returns a
  // non-null pointer to them.
  daemon_.set_reply(FakeMethod::GetDevice,
                    field_bytes(2, field_bytes(1, "1234") + field_bytes(2, device_bytes("d-1"))));
  const auto state = client().get_device();
  ASSERT_TRUE(state) << state.error().debug();
  ASSERT_NE(state->logged_in(), nullptr);
  EXPECT_EQ(state->logged_in()->device.id, "d-1");

  // Repeating field 1 gives a list; the client keeps the order, so the second entry has id "b".
  daemon_.set_reply(FakeMethod::ListDevices, field_bytes(1, device_bytes("a")) + field_bytes(1, device_bytes("b")));
  const auto devices = client().list_devices("1234");
  ASSERT_TRUE(devices) << devices.error().debug();
  ASSERT_EQ(devices->size(), 2U);
  EXPECT_EQ((*devices)[1].id, "b");

  daemon_.set_reply(FakeMethod::GetAccountData, field_bytes(1, "1234") + timestamp_bytes(1'704'164'645));
  const auto account = client().get_account_data("1234");
  ASSERT_TRUE(account) << account.error().debug();
  EXPECT_EQ(account->expiry.to_iso8601(), "2024-01-02T03:04:05Z");

  daemon_.set_reply(FakeMethod::SubmitVoucher, field_varint(1, 86'400) + timestamp_bytes(1'704'164'645));
  const auto voucher = client().submit_voucher("X");
  ASSERT_TRUE(voucher) << voucher.error().debug();
  EXPECT_EQ(voucher->seconds_added, 86'400U);

  // The version string in the nested message is parsed, and "2025.3-beta1" yields incremental 3.
  daemon_.set_reply(FakeMethod::GetVersionInfo, field_varint(1, 1) + field_bytes(2, field_bytes(1, "2025.3-beta1")));
  const auto info = client().get_version_info();
  ASSERT_TRUE(info) << info.error().debug();
  EXPECT_TRUE(info->supported);
  ASSERT_TRUE(info->suggested_upgrade);
  EXPECT_EQ(info->suggested_upgrade->version.incremental, 3U);
}

// Each reply decodes as protobuf but fails conversion. Every such failure has to surface as
// InvalidResponse, with a fixed display text and a cause whose text is the conversion message
// after a fixed prefix.
TEST_F(CallsTest, RepliesThatDoNotConvertAreInvalidResponses) {
  struct Case {
    const char* label;
    std::function<std::optional<ManagementError>(ManagementClient&)> op;
    FakeMethod method;
    std::string reply;
    const char* text;
  };
  // The "devices" case sends one good device and one empty one, so a single bad element fails the
  // whole list; the "version" case is refused only because of its trailing newline.
  const Case cases[] = {
      {"device", [](auto& c) { return error_of(c.get_device()); }, FakeMethod::GetDevice, "", "missing account data"},
      {"devices", [](auto& c) { return error_of(c.list_devices("1")); }, FakeMethod::ListDevices,
       field_bytes(1, device_bytes("a")) + field_bytes(1, ""), "missing 'created' field"},
      {"account", [](auto& c) { return error_of(c.get_account_data("1")); }, FakeMethod::GetAccountData, "",
       "missing expiry"},
      {"voucher", [](auto& c) { return error_of(c.submit_voucher("1")); }, FakeMethod::SubmitVoucher,
       timestamp_bytes(8'210'266'876'800), "invalid timestamp"},
      {"version", [](auto& c) { return error_of(c.get_version_info()); }, FakeMethod::GetVersionInfo,
       field_bytes(2, field_bytes(1, "2025.1\n")), "invalid Orbelin app version"},
  };
  // `set_reply` replaces the reply for the method, so each case sees only its own bytes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    daemon_.set_reply(c.method, c.reply);
    const std::optional<ManagementError> error = c.op(client());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), Kind::InvalidResponse);
    EXPECT_EQ(error->display(), "Failed to parse gRPC response");
    ASSERT_NE(error->cause(), nullptr);
    EXPECT_EQ(error->cause()->display(), std::string("Invalid argument for type conversion: ") + c.text);
  }
}

// The same status code maps differently depending on the call. NOT_FOUND becomes DeviceNotFound
// for login and the device calls but stays Rpc for logout and for setting the access method.
// ApiAccessMethodExists needs ALREADY_EXISTS, the exact lowercase message without trailing space,
// and `update_api_access_method`.
TEST_F(CallsTest, StatusMappings) {
  using Code = grpc::StatusCode;
  struct Case {
    const char* label;
    std::function<std::optional<ManagementError>(ManagementClient&)> op;
    FakeMethod method;
    Code code;
    const char* message;
    Kind kind;
  };
  // These lambdas are shared by several cases below, which differ only in the status they inject.
  const auto login = [](ManagementClient& c) { return error_of(c.login_account("1")); };
  const auto voucher = [](ManagementClient& c) { return error_of(c.submit_voucher("1")); };
  const auto update = [](ManagementClient& c) {
    return error_of(c.update_api_access_method(
        {access_method_id(), "Mine", true, {types::BuiltInAccessMethod::Direct}}));
  };
  const Case cases[] = {
      {"login not found", login, FakeMethod::LoginAccount, Code::NOT_FOUND, "m", Kind::DeviceNotFound},
      {"login already exists", login, FakeMethod::LoginAccount, Code::ALREADY_EXISTS, "m", Kind::AlreadyLoggedIn},
      {"login exhausted", login, FakeMethod::LoginAccount, Code::RESOURCE_EXHAUSTED, "m", Kind::TooManyDevices},
      {"login unauthenticated", login, FakeMethod::LoginAccount, Code::UNAUTHENTICATED, "m", Kind::InvalidAccount},
      {"login unavailable stays Rpc", login, FakeMethod::LoginAccount, Code::UNAVAILABLE, "m", Kind::Rpc},
      {"list devices unauthenticated", [](auto& c) { return error_of(c.list_devices("1")); },
       FakeMethod::ListDevices, Code::UNAUTHENTICATED, "m", Kind::InvalidAccount},
      {"get device not found", [](auto& c) { return error_of(c.get_device()); }, FakeMethod::GetDevice,
       Code::NOT_FOUND, "m", Kind::DeviceNotFound},
      {"update device not found", [](auto& c) { return error_of(c.update_device()); }, FakeMethod::UpdateDevice,
       Code::NOT_FOUND, "m", Kind::DeviceNotFound},
      {"remove device exhausted", [](auto& c) { return error_of(c.remove_device("1", "2")); },
       FakeMethod::RemoveDevice, Code::RESOURCE_EXHAUSTED, "m", Kind::TooManyDevices},
      {"logout keeps the status", [](auto& c) { return error_of(c.logout_account()); }, FakeMethod::LogoutAccount,
       Code::NOT_FOUND, "m", Kind::Rpc},
      {"account data keeps the status", [](auto& c) { return error_of(c.get_account_data("1")); },
       FakeMethod::GetAccountData, Code::UNAUTHENTICATED, "m", Kind::Rpc},
      {"voucher not found", voucher, FakeMethod::SubmitVoucher, Code::NOT_FOUND, "m", Kind::InvalidVoucher},
      {"voucher exhausted", voucher, FakeMethod::SubmitVoucher, Code::RESOURCE_EXHAUSTED, "m", Kind::UsedVoucher},
      {"voucher already exists stays Rpc", voucher, FakeMethod::SubmitVoucher, Code::ALREADY_EXISTS, "m", Kind::Rpc},
      {"access method name exists", update, FakeMethod::UpdateApiAccessMethod, Code::ALREADY_EXISTS,
       "api_access_method_exists", Kind::ApiAccessMethodExists},
      {"capital letters stay Rpc", update, FakeMethod::UpdateApiAccessMethod, Code::ALREADY_EXISTS,
       "API_ACCESS_METHOD_EXISTS", Kind::Rpc},
      {"trailing space stays Rpc", update, FakeMethod::UpdateApiAccessMethod, Code::ALREADY_EXISTS,
       "api_access_method_exists ", Kind::Rpc},
      {"other code with the message stays Rpc", update, FakeMethod::UpdateApiAccessMethod, Code::NOT_FOUND,
       "api_access_method_exists", Kind::Rpc},
      {"active method not found stays Rpc",
       [](auto& c) { return error_of(c.set_api_access_method(access_method_id())); },
       FakeMethod::SetApiAccessMethod, Code::NOT_FOUND, "m", Kind::Rpc},
      {"dns options never name the access method", [](auto& c) { return error_of(c.set_dns_options({})); },
       FakeMethod::SetDnsOptions, Code::ALREADY_EXISTS, "api_access_method_exists", Kind::Rpc},
      {"relay settings", [](auto& c) { return error_of(c.set_relay_settings({})); }, FakeMethod::SetRelaySettings,
       Code::INVALID_ARGUMENT, "m", Kind::Rpc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // `fail_next` makes just the next call to this method fail with the given code and message.
    daemon_.fail_next(c.method, c.code, c.message);
    const std::optional<ManagementError> error = c.op(client());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), c.kind);
    // An Rpc error has to carry the daemon's status unchanged. The grpc code is converted
    // numerically into the client's StatusCode for the comparison.
    if (c.kind == Kind::Rpc) {
      ASSERT_NE(error->status(), nullptr);
      EXPECT_EQ(*error->status(), (RpcStatus{static_cast<StatusCode>(c.code), c.message}));
    } else {
      // Mapped kinds carry no cause chain, unlike the InvalidResponse errors above.
      EXPECT_EQ(error->cause(), nullptr);
    }
  }
  // A second failure is injected because the loop's last update case already used up the previous
  // one; this checks the user-facing text of the mapped kind.
  daemon_.fail_next(FakeMethod::UpdateApiAccessMethod, Code::ALREADY_EXISTS, "api_access_method_exists");
  EXPECT_EQ(update(client())->display(), "An access method with that name already exists");
}

TEST_F(CallsTest, TunnelStateAndRelayListRepliesAreConverted) {
  daemon_.set_reply(FakeMethod::GetTunnelState, field_bytes(1, field_varint(2, 1)));  // Disconnected, locked down
  const auto state = client().get_tunnel_state();
  ASSERT_TRUE(state) << state.error().debug();
  EXPECT_EQ(debug(*state), "Disconnected { location: None, locked_down: true }");

  // The demo relay list is a protobuf message, so its country count can be compared directly with
  // the converted list.
  const auto demo = orbelin::testing::build_demo_relay_list();
  daemon_.set_reply(FakeMethod::GetRelayLocations, demo);
  const auto list = client().get_relay_locations();
  ASSERT_TRUE(list) << list.error().debug();
  // Relays are counted across every country and city; the bound only checks that the bulk of the
  // demo list survives conversion.
  std::size_t relays = 0;
  for (const auto& country : list->countries) {
    for (const auto& city : country.cities) relays += city.relays.size();
  }
  EXPECT_EQ(list->countries.size(), static_cast<std::size_t>(demo.countries_size()));
  EXPECT_GT(relays, 300u);
}

// Separates the two failure kinds. A reply that decodes but does not convert carries a conversion
// error, while a reply that fails protobuf decoding becomes an Internal status.
TEST_F(CallsTest, RepliesThatDoNotConvertOrDecodeFail) {
  daemon_.set_reply(FakeMethod::GetTunnelState, "");
  auto state = client().get_tunnel_state();
  ASSERT_FALSE(state);
  EXPECT_EQ(error_chain(state.error()), (std::vector<std::string>{"Failed to parse gRPC response",
                                                                  "Invalid argument for type conversion: "
                                                                  "invalid tunnel state"}));

  daemon_.set_reply(FakeMethod::GetRelayLocations, field_bytes(1, ""));  // no WireGuard data
  auto list = client().get_relay_locations();
  ASSERT_FALSE(list);
  // `conversion_error()` exposes the conversion failure directly, without walking the cause chain.
  ASSERT_NE(list.error().conversion_error(), nullptr);
  EXPECT_EQ(list.error().conversion_error()->text(), "missing wireguard data");

  // A relay's weight (fixed64) sent as a varint: the reply does not decode.
  const std::string city = field_bytes(5, field_varint(8, 1));
  daemon_.set_reply(FakeMethod::GetRelayLocations, field_bytes(1, field_bytes(3, city)));
  list = client().get_relay_locations();
  ASSERT_FALSE(list);
  ASSERT_NE(list.error().status(), nullptr);
  // The decode message names the failing field first and then each enclosing message out to the
  // top-level list.
  EXPECT_EQ(*list.error().status(),
            (RpcStatus{StatusCode::Internal,
                       "failed to decode Protobuf message: Relay.weight: RelayListCity.relays: "
                       "RelayListCountry.cities: RelayList.countries: invalid wire type: Varint (expected "
                       "SixtyFourBit)"}));
}

}  // namespace
}  // namespace orbelin::management

// The account and device calls against the fake daemon: repeats, the status
// mappings that are never repeated, and update_device's two locked calls.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "management-interface/testing/wire.hpp"
#include "orbelin-tui/integration/call_test_support.hpp"

namespace orbelin::integration {
namespace {

using namespace orbelin::integration::testing;
using management::StatusCode;
using management::testing::field_bytes;
using management::testing::field_varint;
using MKind = management::ManagementErrorKind;
using Code = grpc::StatusCode;

// The account number sent by every account test; the last check of UpdateDeviceScenarios expects
// GetAccountData to be asked for it, and there it reaches update_device only through
// logged_in_bytes.
constexpr const char* kAccount = "1234567890123456";

std::string timestamp_bytes(std::int64_t seconds) {
  return field_bytes(2, field_varint(1, seconds));
}

std::string device_bytes(const std::string& id) {
  return field_bytes(1, id) + field_bytes(2, "laptop") + field_bytes(3, std::string(32, 'k')) +
         field_bytes(6, field_varint(1, 1'704'164'645));
}

// A GetDevice reply whose field 2 holds the account number and a device; with it
// state->logged_in() is non-null, so update_device goes on to a GetAccountData call for kAccount.
std::string logged_in_bytes() {
  return field_bytes(2, field_bytes(1, kAccount) + field_bytes(2, device_bytes("d-1")));
}

class AccountTest : public DaemonTest {};

// Each operation's first request fails with UNAVAILABLE, which call() treats as a lost connection:
// it reconnects and runs the same body again. Both recorded requests must therefore be the same
// bytes; for example, login sends field_bytes(1, kAccount) twice.
TEST_F(AccountTest, RepeatAfterALostConnectionSendsTheSameRequest) {
  struct Case {
    const char* label;
    std::function<bool(RpcClient&)> op;
    FakeMethod method;
    std::string bytes;
  };
  // Logout takes no argument yet sends a client name. Removal with an empty device id sends no
  // field 2 at all, so its request is the account field alone.
  const Case cases[] = {
      {"login", [](RpcClient& r) { return r.login_account(kAccount).has_value(); },
       FakeMethod::LoginAccount, field_bytes(1, kAccount)},
      {"logout sends the client name", [](RpcClient& r) { return r.logout_account().has_value(); },
       FakeMethod::LogoutAccount, field_bytes(1, "orbelin-tui")},
      {"account data", [](RpcClient& r) { return r.get_account_data(kAccount).has_value(); },
       FakeMethod::GetAccountData, field_bytes(1, kAccount)},
      {"voucher", [](RpcClient& r) { return r.submit_voucher("ABCD-EFGH").has_value(); },
       FakeMethod::SubmitVoucher, field_bytes(1, "ABCD-EFGH")},
      {"devices", [](RpcClient& r) { return r.list_devices(kAccount).has_value(); },
       FakeMethod::ListDevices, field_bytes(1, kAccount)},
      {"removal", [](RpcClient& r) { return r.remove_device(kAccount, "d-2").has_value(); },
       FakeMethod::RemoveDevice, field_bytes(1, kAccount) + field_bytes(2, "d-2")},
      {"removal without a device id sends the account alone",
       [](RpcClient& r) { return r.remove_device(kAccount, "").has_value(); },
       FakeMethod::RemoveDevice, field_bytes(1, kAccount)},
  };
  // Only these two calls return data that must convert, so they are given replies their conversion
  // accepts; the repeat can then succeed.
  daemon_.set_reply(FakeMethod::GetAccountData,
                    field_bytes(1, "acc") + timestamp_bytes(1'704'164'645));
  daemon_.set_reply(FakeMethod::SubmitVoucher, timestamp_bytes(1'704'164'645));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Clearing the requests makes each case count only its own requests.
    daemon_.clear_requests();
    // fail_next affects only the next request, so the repeat gets the normal reply.
    daemon_.fail_next(c.method, Code::UNAVAILABLE);
    EXPECT_TRUE(c.op(rpc()));
    EXPECT_EQ(daemon_.requests(c.method), (std::vector<std::string>{c.bytes, c.bytes}));
    // A total of two shows that there was no third attempt and no request to any other method.
    EXPECT_EQ(daemon_.request_count(), 2U);
  }
}

// No status here counts as a lost connection, so call() returns the first result and the daemon
// sees one request. The mapping depends on the method: NOT_FOUND becomes DeviceNotFound for login,
// InvalidVoucher for a voucher, and plain Rpc for account data. Statuses a method does not map,
// such as PERMISSION_DENIED on login, fall back to Rpc.
TEST_F(AccountTest, MappedStatusesComeBackAfterOneAttempt) {
  struct Case {
    const char* label;
    std::function<std::optional<CallError>(RpcClient&)> op;
    FakeMethod method;
    Code code;
    MKind kind;
  };
  const auto login = [](RpcClient& r) { return error_of(r.login_account(kAccount)); };
  const auto voucher = [](RpcClient& r) { return error_of(r.submit_voucher("V")); };
  const Case cases[] = {
      {"login, already exists", login, FakeMethod::LoginAccount, Code::ALREADY_EXISTS,
       MKind::AlreadyLoggedIn},
      {"login, resource exhausted", login, FakeMethod::LoginAccount, Code::RESOURCE_EXHAUSTED,
       MKind::TooManyDevices},
      {"login, unauthenticated", login, FakeMethod::LoginAccount, Code::UNAUTHENTICATED,
       MKind::InvalidAccount},
      {"login, not found", login, FakeMethod::LoginAccount, Code::NOT_FOUND, MKind::DeviceNotFound},
      {"login, permission denied", login, FakeMethod::LoginAccount, Code::PERMISSION_DENIED,
       MKind::Rpc},
      {"voucher, not found", voucher, FakeMethod::SubmitVoucher, Code::NOT_FOUND,
       MKind::InvalidVoucher},
      {"voucher, resource exhausted", voucher, FakeMethod::SubmitVoucher, Code::RESOURCE_EXHAUSTED,
       MKind::UsedVoucher},
      {"voucher, already exists", voucher, FakeMethod::SubmitVoucher, Code::ALREADY_EXISTS,
       MKind::Rpc},
      {"logout maps plainly", [](RpcClient& r) { return error_of(r.logout_account()); },
       FakeMethod::LogoutAccount, Code::UNAUTHENTICATED, MKind::Rpc},
      {"account data maps plainly",
       [](RpcClient& r) { return error_of(r.get_account_data(kAccount)); },
       FakeMethod::GetAccountData, Code::NOT_FOUND, MKind::Rpc},
      {"devices, unauthenticated", [](RpcClient& r) { return error_of(r.list_devices(kAccount)); },
       FakeMethod::ListDevices, Code::UNAUTHENTICATED, MKind::InvalidAccount},
      {"removal, not found",
       [](RpcClient& r) { return error_of(r.remove_device(kAccount, "d-2")); },
       FakeMethod::RemoveDevice, Code::NOT_FOUND, MKind::DeviceNotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    daemon_.clear_requests();
    daemon_.fail_next(c.method, c.code);
    const std::optional<CallError> error = c.op(rpc());
    // ASSERT ends the case at once if the call succeeded, before *error is read.
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error_kind(*error), c.kind);
    EXPECT_EQ(daemon_.request_count(), 1U);
  }
}

TEST_F(AccountTest, RepliesThatDoNotConvertFailWithoutARepeat) {
  daemon_.set_reply(FakeMethod::SubmitVoucher, field_varint(1, 86'400));
  const auto voucher = rpc().submit_voucher("V");
  ASSERT_FALSE(voucher.has_value());
  EXPECT_EQ(conversion_text(voucher.error()), "missing expiry");

  // A single bad device fails the whole list, even though the device before it converts.
  daemon_.set_reply(FakeMethod::ListDevices,
                    field_bytes(1, device_bytes("a")) + field_bytes(1, field_bytes(1, "b")));
  const auto devices = rpc().list_devices(kAccount);
  ASSERT_FALSE(devices.has_value());
  EXPECT_EQ(conversion_text(devices.error()), "missing 'created' field");
  EXPECT_EQ(daemon_.request_count(), 2U);

  // An empty reply is an empty list, not an error.
  daemon_.set_reply(FakeMethod::ListDevices, "");
  const auto none = rpc().list_devices(kAccount);
  ASSERT_TRUE(none.has_value()) << none.error().debug();
  EXPECT_TRUE(none->empty());
}

// The reply lists c, a, b; the result keeps that order, so the conversion does not sort by id.
TEST_F(AccountTest, DevicesKeepTheDaemonsOrder) {
  daemon_.set_reply(FakeMethod::ListDevices, field_bytes(1, device_bytes("c")) +
                                                 field_bytes(1, device_bytes("a")) +
                                                 field_bytes(1, device_bytes("b")));
  const auto devices = rpc().list_devices(kAccount);
  ASSERT_TRUE(devices.has_value()) << devices.error().debug();
  std::vector<std::string> ids;
  for (const types::Device& device : *devices) ids.push_back(device.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"c", "a", "b"}));
}

// update_device takes the lock twice: once for UpdateDevice and GetDevice, a
// repeat running both again; then get_account_data, a call with its own repeat.
TEST_F(AccountTest, UpdateDeviceScenarios) {
  using M = FakeMethod;
  // calls is the full order of requests. A set with_account means success is expected; otherwise
  // error and code describe the failure, and code stays nullopt for conversion failures, which
  // carry no status.
  struct Case {
    const char* label;
    std::function<void(orbelin::testing::FakeDaemon&)> script;
    std::vector<M> calls;
    // Success: whether account data came with it; failure: the error's kind and status code.
    std::optional<bool> with_account;
    std::optional<MKind> error;
    std::optional<StatusCode> code;
  };
  const Case cases[] = {
      {"refusal of the refresh is ignored",
       [](auto& d) {
         // update_device discards the answer to UpdateDevice, so a refusal still leads to
         // GetDevice and success. This GetDevice reply gives a state that is not logged in, so no
         // account data is asked for.
         d.fail_next(M::UpdateDevice, Code::UNAUTHENTICATED);
         d.set_reply(M::GetDevice, field_varint(1, 1));
       },
       {M::UpdateDevice, M::GetDevice},
       false,
       std::nullopt,
       std::nullopt},
      {"a lost connection on the refresh alone causes no repeat",
       [](auto& d) {
         // The body ignores UpdateDevice's result, so call() sees only GetDevice's success and
         // does not repeat.
         d.fail_next(M::UpdateDevice, Code::UNAVAILABLE);
         d.set_reply(M::GetDevice, field_varint(1, 2));
       },
       {M::UpdateDevice, M::GetDevice},
       false,
       std::nullopt,
       std::nullopt},
      {"logged in brings the account data",
       [](auto& d) { d.set_reply(M::GetDevice, logged_in_bytes()); },
       {M::UpdateDevice, M::GetDevice, M::GetAccountData},
       true,
       std::nullopt,
       std::nullopt},
      {"account data refused: the state is dropped",
       [](auto& d) {
         // The device state converts, but the account-data error is returned and the state is
         // dropped. NOT_FOUND is not a lost connection, so GetAccountData runs once.
         d.set_reply(M::GetDevice, logged_in_bytes());
         d.fail_next(M::GetAccountData, Code::NOT_FOUND);
       },
       {M::UpdateDevice, M::GetDevice, M::GetAccountData},
       std::nullopt,
       MKind::Rpc,
       StatusCode::NotFound},
      {"device state unavailable twice: both calls repeated, once",
       [](auto& d) { d.fail_next(M::GetDevice, Code::UNAVAILABLE, {}, 2); },
       {M::UpdateDevice, M::GetDevice, M::UpdateDevice, M::GetDevice},
       std::nullopt,
       MKind::Rpc,
       StatusCode::Unavailable},
      {"device state not convertible: no repeat",
       [](auto& d) { d.set_reply(M::GetDevice, field_varint(1, 7)); },
       {M::UpdateDevice, M::GetDevice},
       std::nullopt,
       MKind::InvalidResponse,
       std::nullopt},
      {"account data unavailable once: only that call is repeated",
       [](auto& d) {
         // The first locked run has already finished, so only get_account_data's own call()
         // repeats; UpdateDevice and GetDevice are not sent again.
         d.set_reply(M::GetDevice, logged_in_bytes());
         d.fail_next(M::GetAccountData, Code::UNAVAILABLE);
       },
       {M::UpdateDevice, M::GetDevice, M::GetAccountData, M::GetAccountData},
       true,
       std::nullopt,
       std::nullopt},
  };
  // The case with a count of 2 makes GetDevice fail in both runs: the repeat sends UpdateDevice
  // and GetDevice again, and its failure is returned without a third run.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    daemon_.clear_requests();
    daemon_.set_reply(M::GetAccountData, field_bytes(1, "acc-id") + timestamp_bytes(1'704'164'645));
    c.script(daemon_);
    const std::expected<DeviceAndAccount, CallError> result = rpc().update_device();
    // The whole sequence is compared, which catches both extra repeats and out-of-order calls.
    EXPECT_EQ(methods_called(), c.calls);
    if (c.with_account) {
      ASSERT_TRUE(result.has_value()) << result.error().debug();
      EXPECT_EQ(result->account_data.has_value(), *c.with_account);
      // Account data must be present exactly when the device state is logged in.
      EXPECT_EQ(result->device_state.logged_in() != nullptr, *c.with_account);
      if (result->account_data) {
        EXPECT_EQ(result->account_data->id, "acc-id");
      }
    } else {
      ASSERT_FALSE(result.has_value());
      EXPECT_EQ(error_kind(result.error()), c.error);
      EXPECT_EQ(status_code(result.error()), c.code);
    }
  }
  // The account data is asked for the logged-in account.
  EXPECT_EQ(daemon_.requests(M::GetAccountData).back(), field_bytes(1, kAccount));
}

}  // namespace
}  // namespace orbelin::integration

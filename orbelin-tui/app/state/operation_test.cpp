#include "orbelin-tui/app/state/operation.hpp"

#include <gtest/gtest.h>

#include <cerrno>  // ECONNREFUSED
#include <string>  // std::string

namespace orbelin::app {
namespace {

using management::IoError;
using management::ManagementError;
using management::RpcStatus;
using management::StatusCode;
using management::TransportError;
using Kind = management::ManagementErrorKind;

TEST(OperationTest, FailureLabelsAndCompletions) {
  struct Case {
    int id;
    std::optional<std::string_view> label;
    Completion completion;
  };
  const Case cases[] = {
      {0, "connect", Completion::Tunnel},
      {1, "confirm action", Completion::Tunnel},
      {2, "reconnect", Completion::Tunnel},
      {3, "login", Completion::Device},
      {4, "confirm action", Completion::Device},
      {5, "select relay", Completion::Settings},
      {8, "select relay", Completion::Settings},
      {13, "device IP version", Completion::Settings},
      {14, std::nullopt, Completion::AtOnce},
      {15, std::nullopt, Completion::AtOnce},
      {16, std::nullopt, Completion::AtOnce},
      {17, "LAN toggle", Completion::Settings},
      {22, "list devices", Completion::AtOnce},
      {29, "ZEMRA Direct only toggle", Completion::Settings},
      {35, "confirm action", Completion::AtOnce},
      {38, std::nullopt, Completion::AtOnce},
      {39, "split-tunnel toggle", Completion::AtOnce},
      {40, std::nullopt, Completion::AtOnce},
      {41, std::nullopt, Completion::AtOnce},
      {42, "add split-tunnel PID", Completion::AtOnce},
      {44, std::nullopt, Completion::AtOnce},
      {45, "set relay override", Completion::Settings},
      {46, "confirm action", Completion::Settings},
      {47, std::nullopt, Completion::AtOnce},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const auto id = static_cast<OperationId>(c.id);
    EXPECT_EQ(failure_label(id), c.label);
    EXPECT_EQ(completion(id), c.completion);
  }
}

TEST(OperationTest, OnlyARunningConnectDisconnectOrReconnectIsATunnelChange) {
  struct Case {
    const char* label;
    OperationStatus status;
    std::optional<OperationId> running;
    bool tunnel_change;
  };
  const Case cases[] = {
      {"idle", {OperationStatus::Idle{}}, std::nullopt, false},
      {"connect running", {OperationStatus::Running{OperationId::Connect}}, OperationId::Connect, true},
      {"disconnect running", {OperationStatus::Running{OperationId::Disconnect}}, OperationId::Disconnect, true},
      {"reconnect running", {OperationStatus::Running{OperationId::Reconnect}}, OperationId::Reconnect, true},
      {"login running", {OperationStatus::Running{OperationId::Login}}, OperationId::Login, false},
      {"connect succeeded", {OperationStatus::Succeeded{OperationId::Connect}}, std::nullopt, false},
      {"connect failed", {OperationStatus::Failed{"x", OperationId::Connect}}, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.status.running(), c.running);
    EXPECT_EQ(c.status.tunnel_change_running(), c.tunnel_change);
  }
}

TEST(OperationTest, KnownDaemonErrorsGetTheirOwnSentenceWhateverTheLabel) {
  const std::pair<Kind, std::string_view> cases[] = {
      {Kind::InvalidVoucher, "Voucher code is not valid."},
      {Kind::UsedVoucher, "Voucher code has already been redeemed."},
      {Kind::TooManyDevices, "Account has the maximum number of devices. Revoke one before logging in."},
      {Kind::AlreadyLoggedIn, "Already logged in. Log out first to switch accounts."},
      {Kind::InvalidAccount, "Account number not recognized by Orbelin."},
      {Kind::DeviceNotFound, "This device has been removed from the account. Log in again."},
      {Kind::NoLocationData, "Location data is unavailable from the daemon."},
  };
  for (const auto& [kind, sentence] : cases) {
    SCOPED_TRACE(std::string(sentence));
    EXPECT_EQ(describe_failure("login", integration::CallError(ManagementError(kind))), sentence);
    EXPECT_EQ(describe_failure("anything", integration::CallError(ManagementError(kind))), sentence);
  }
}

TEST(OperationTest, OtherFailuresNameTheLabelAndTheDetails) {
  const std::string prefix_list = "Could not list devices. Check Orbelin daemon/login state and try again. Details: ";
  const std::string prefix_lan = "Could not LAN toggle. Check Orbelin daemon/login state and try again. Details: ";
  struct Case {
    const char* label;
    std::string_view operation;
    integration::CallError error;
    std::string expected;
  };
  const Case cases[] = {
      {"validation text alone",
       "list devices",
       integration::CallError::validation("cannot list devices: not logged in"),
       prefix_list + "cannot list devices: not logged in"},
      {"error without a cause",
       "LAN toggle",
       integration::CallError(ManagementError(Kind::MissingDaemonEvent)),
       prefix_lan + ManagementError(Kind::MissingDaemonEvent).display()},
      {"status as the cause",
       "LAN toggle",
       integration::CallError(ManagementError::rpc(RpcStatus{StatusCode::PermissionDenied, "no"})),
       prefix_lan + "gRPC call returned error: " +
           management::display(RpcStatus{StatusCode::PermissionDenied, "no"})},
      {"transport error with its OS error",
       "LAN toggle",
       integration::CallError(
           ManagementError::grpc_transport_error(TransportError::from_io(IoError::from_errno(ECONNREFUSED)))),
       prefix_lan + "Management RPC server or client error: transport error: " +
           IoError::from_errno(ECONNREFUSED).display()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(describe_failure(c.operation, c.error), c.expected);
  }
}

}  // namespace
}  // namespace orbelin::app

/*
 * Tests the operation table and the failure texts through tables of cases. One test walks every id
 * from 0 to 47, including the unused ones and one past the last, and checks each label and
 * completion against literals. Another checks which statuses report a running operation and a
 * tunnel change. Two more check describe_failure: the seven known daemon errors give their own
 * sentence whatever the label, and other errors give the generic text with the validation text or
 * the daemon error chain as details.
 */
#include "orbelin-tui/app/state/operation.hpp"

#include <gtest/gtest.h>

#include <cerrno>    // ECONNREFUSED
#include <iterator>  // std::size
#include <string>    // std::string

namespace orbelin::app {
namespace {

using management::IoError;
using management::ManagementError;
using management::RpcStatus;
using management::StatusCode;
using management::TransportError;
using Kind = management::ManagementErrorKind;

// Every id from 0 to 47 with its literal label, so that a wrong text in the table fails;
// the unused ids (16, 40, 41) and one past the last have no label and finish at once.
TEST(OperationTest, FailureLabelsAndCompletions) {
  // The short names keep each row of the table below on one line.
  constexpr auto none = std::nullopt;
  constexpr auto at_once = Completion::AtOnce;
  constexpr auto tunnel = Completion::Tunnel;
  constexpr auto device = Completion::Device;
  constexpr auto settings = Completion::Settings;
  // id is a plain int, so rows can name the unused values and one past the last, none of which has
  // an enumerator.
  struct Case {
    int id;
    std::optional<std::string_view> label;
    Completion completion;
  };
  // clang-format off
  const Case cases[] = {
      {0, "connect", tunnel},
      {1, "confirm action", tunnel},
      {2, "reconnect", tunnel},
      {3, "login", device},
      {4, "confirm action", device},
      {5, "select relay", settings},
      {6, "select country", settings},
      {7, "select city", settings},
      {8, "select relay", settings},
      {9, "select country", settings},
      {10, "select city", settings},
      {11, "apply recent", settings},
      {12, "multihop toggle", settings},
      {13, "device IP version", settings},
      {14, none, at_once},
      {15, none, at_once},
      {16, none, at_once},
      {17, "LAN toggle", settings},
      {18, "auto-connect toggle", settings},
      {19, "confirm action", settings},
      {20, "anti-censorship mode", settings},
      {21, "port update", settings},
      {22, "list devices", at_once},
      {23, "remove device", at_once},
      {24, "redeem voucher", at_once},
      {25, "quantum-resistant toggle", settings},
      {26, "IPv6 toggle", settings},
      {27, "MTU update", settings},
      {28, "ZEMRA toggle", settings},
      {29, "ZEMRA Direct only toggle", settings},
      {30, "DNS content blocker toggle", settings},
      {31, "custom DNS toggle", settings},
      {32, "custom DNS server", settings},
      {33, "remove custom DNS server", settings},
      {34, "custom DNS server", settings},
      {35, "confirm action", at_once},
      {36, "toggle API access method", settings},
      {37, "set active API access method", at_once},
      {38, none, at_once},
      {39, "split-tunnel toggle", at_once},
      {40, none, at_once},
      {41, none, at_once},
      {42, "add split-tunnel PID", at_once},
      {43, "remove split-tunnel PID", at_once},
      {44, none, at_once},
      {45, "set relay override", settings},
      {46, "confirm action", settings},
      {47, none, at_once},
  };
  // clang-format on
  ASSERT_EQ(std::size(cases), 48U);
  // Each row's id must equal its position, so no id is skipped or repeated and the 48 rows cover 0
  // to 47.
  for (std::size_t i = 0; i < std::size(cases); ++i) ASSERT_EQ(cases[i].id, static_cast<int>(i)) << "one row per id";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // The underlying type is std::uint8_t, so casting 16, 40, 41 or 47 gives a valid value with no
    // named enumerator, which takes the no-row path of the lookup.
    const auto id = static_cast<OperationId>(c.id);
    // An expected none matches only an empty result, and an expected string matches only an equal
    // label.
    EXPECT_EQ(failure_label(id), c.label);
    EXPECT_EQ(completion(id), c.completion);
  }
}

// Running, Succeeded and Failed all carry an id; only Running must report it, and only the three
// tunnel operations count as a tunnel change.
TEST(OperationTest, OnlyARunningConnectDisconnectOrReconnectIsATunnelChange) {
  struct Case {
    const char* label;
    OperationStatus status;
    std::optional<OperationId> running;
    bool tunnel_change;
  };
  // The login row shows that a running operation outside the tunnel group still reports its id but
  // no tunnel change.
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

// Two different labels for each kind show that the label never reaches the known-error sentence.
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
  // Each kind is tested as a bare error with no cause, and the result must be exactly the
  // sentence.
  for (const auto& [kind, sentence] : cases) {
    SCOPED_TRACE(std::string(sentence));
    EXPECT_EQ(describe_failure("login", integration::CallError(ManagementError(kind))), sentence);
    EXPECT_EQ(describe_failure("anything", integration::CallError(ManagementError(kind))), sentence);
  }
}

// Covers the other forms of details: a validation text, a daemon error with no cause, and daemon
// errors whose chain adds a status or an OS error.
TEST(OperationTest, OtherFailuresNameTheLabelAndTheDetails) {
  // The prefixes spell out the template literally, so any change in its wording fails every case.
  const std::string prefix_list = "Could not list devices. Check Orbelin daemon/login state and try again. Details: ";
  const std::string prefix_lan = "Could not LAN toggle. Check Orbelin daemon/login state and try again. Details: ";
  struct Case {
    const char* label;
    std::string_view operation;
    integration::CallError error;
    std::string expected;
  };
  // The expected details reuse display() for the inner parts, so these cases pin the outer wording
  // and the ": " joins without fixing the status or OS error texts.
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

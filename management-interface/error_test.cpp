/*
 * Checks ManagementError and its companion types: each kind's fixed display text, name and whether
 * it carries a cause; the cause chains and debug strings of the kinds with payloads; and how gRPC
 * status codes map to kinds through the general, device and voucher mappings. The kVariants table
 * mirrors the kind enumeration in declared order, and make builds one error of each kind so the
 * table can be walked. It also fixes the text of RpcStatus, TypeConversionError and IoError and
 * the conversion between RpcStatus and grpc::Status.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <type_traits>
#include <vector>

#include "orbelin/management/grpc_status.hpp"
#include "orbelin/management/management_error.hpp"

namespace {

using orbelin::management::error_chain;
using orbelin::management::IoError;
using orbelin::management::IpAddrParseError;
using orbelin::management::ManagementError;
using orbelin::management::RpcStatus;
using orbelin::management::StatusCode;
using orbelin::management::TransportError;
using orbelin::management::TypeConversionError;
using Kind = orbelin::management::ManagementErrorKind;
using Texts = std::vector<std::string>;

// Errors are move-only, and moving one must not throw.
static_assert(!std::is_copy_constructible_v<ManagementError>);
static_assert(std::is_nothrow_move_constructible_v<ManagementError>);

// Takes a raw int, so tests can also pass codes outside the known range, such as -1 and 99.
RpcStatus status(int code, std::string message = "daemon says no") {
  return RpcStatus{static_cast<StatusCode>(code), std::move(message)};
}

// Builds any variant; the ones with a payload get a typical one.
ManagementError make(Kind kind) {
  // Kinds with a payload need their own factory; the default branch builds the rest from the kind
  // alone.
  switch (kind) {
    case Kind::GrpcTransportError:
      return ManagementError::grpc_transport_error(TransportError::from_io(IoError::from_errno(ENOENT)));
    case Kind::StartServerError: return ManagementError::start_server_error(IoError::from_errno(EACCES));
    case Kind::SecurityAttributes: return ManagementError::security_attributes(IoError::from_errno(EACCES));
    case Kind::PermissionsError: return ManagementError::permissions_error(IoError::from_errno(EPERM));
    case Kind::ObtainGidError: return ManagementError::obtain_gid_error(IoError::from_errno(EPERM));
    case Kind::SetGidError: return ManagementError::set_gid_error(IoError::from_errno(EPERM));
    case Kind::Rpc: return ManagementError::rpc(status(14));
    case Kind::InvalidResponse:
      return ManagementError::invalid_response(TypeConversionError::invalid_argument("invalid tunnel state"));
    case Kind::IpAddr: return ManagementError::ip_addr(IpAddrParseError{});
    default: return ManagementError{kind};
  }
}

// has_cause says whether the built error exposes a cause; a kind without one shows only its
// display text.
struct Variant {
  Kind kind;
  const char* name;
  const char* display;
  bool has_cause;
};

// Every variant in declared order, with its fixed text.
const Variant kVariants[] = {
    {Kind::GrpcTransportError, "GrpcTransportError", "Management RPC server or client error", true},
    {Kind::StartServerError, "StartServerError", "Failed to start IPC pipe/socket", true},
    {Kind::SecurityAttributes, "SecurityAttributes", "Failed to initialize pipe/socket security attributes", true},
    {Kind::PermissionsError, "PermissionsError", "Unable to set permissions for IPC endpoint", true},
    {Kind::NoGidError, "NoGidError", "Group not found", false},
    {Kind::ObtainGidError, "ObtainGidError", "Failed to obtain group ID", true},
    {Kind::SetGidError, "SetGidError", "Failed to set group ID", true},
    {Kind::Rpc, "Rpc", "gRPC call returned error", true},
    {Kind::InvalidResponse, "InvalidResponse", "Failed to parse gRPC response", true},
    {Kind::DurationTooLarge, "DurationTooLarge", "Duration is too large", false},
    {Kind::PathMustBeUtf8, "PathMustBeUtf8", "Unexpected non-UTF8 string", false},
    {Kind::MissingDaemonEvent, "MissingDaemonEvent", "Missing daemon event", false},
    {Kind::InvalidVoucher, "InvalidVoucher", "This voucher code is invalid", false},
    {Kind::UsedVoucher, "UsedVoucher", "This voucher code has already been used", false},
    {Kind::TooManyDevices, "TooManyDevices",
     "There are too many devices on the account. One must be revoked to log in", false},
    {Kind::AlreadyLoggedIn, "AlreadyLoggedIn", "You are already logged in. Log out to create a new account", false},
    {Kind::InvalidAccount, "InvalidAccount", "The account does not exist", false},
    {Kind::DeviceNotFound, "DeviceNotFound", "There is no such device", false},
    {Kind::NoLocationData, "NoLocationData", "Location data is unavailable", false},
    {Kind::CustomListExists, "CustomListExists", "A custom list with that name already exists", false},
    {Kind::CustomListListNotFound, "CustomListListNotFound", "A custom list with that name does not exist", false},
    {Kind::LocationExistsInCustomList, "LocationExistsInCustomList", "Location already exists in the custom list", false},
    {Kind::LocationNotFoundInCustomlist, "LocationNotFoundInCustomlist", "Location was not found in the custom list", false},
    {Kind::ApiAccessMethodSettingsNotFound, "ApiAccessMethodSettingsNotFound",
     "Could not retrieve API access methods from settings", false},
    {Kind::ApiAccessMethodNotFound, "ApiAccessMethodNotFound", "An access method with that id does not exist", false},
    {Kind::ApiAccessMethodExists, "ApiAccessMethodExists", "An access method with that name already exists", false},
    {Kind::IpAddr, "IpAddr", "Failed to parse IP Address", true},
};

TEST(ManagementError, EveryVariantHasItsFixedTextNameAndCause) {
  // One entry per kind; the index check below ties each entry to its enum value.
  ASSERT_EQ(std::size(kVariants), 27u);
  int without_cause = 0;
  for (std::size_t i = 0; i < std::size(kVariants); ++i) {
    const auto& v = kVariants[i];
    SCOPED_TRACE(v.name);
    // Entry i must be the kind whose value is i, so the table can neither skip nor reorder kinds.
    EXPECT_EQ(static_cast<std::size_t>(v.kind), i) << "declared order";
    const auto error = make(v.kind);
    EXPECT_EQ(error.kind(), v.kind);
    EXPECT_EQ(error.display(), v.display);
    EXPECT_EQ(orbelin::management::kind_name(v.kind), v.name);
    EXPECT_EQ(error.cause() != nullptr, v.has_cause);
    // Without a cause, debug is just the kind name and the chain is the single display line.
    if (!v.has_cause) {
      ++without_cause;
      EXPECT_EQ(error.debug(), v.name);
      EXPECT_EQ(error_chain(error), Texts{v.display});
    }
  }
  // 18 of the 27 kinds carry no cause; the other nine are exactly those that make gives a payload.
  EXPECT_EQ(without_cause, 18);
}

// Payload text may appear further down the chain or in debug, but not in display.
TEST(ManagementError, DisplayNeverIncludesThePayload) {
  const auto rpc = ManagementError::rpc(status(5, "some detail"));
  EXPECT_EQ(rpc.display(), "gRPC call returned error");
  const auto invalid = ManagementError::invalid_response(TypeConversionError::invalid_argument("missing expiry"));
  EXPECT_EQ(invalid.display(), "Failed to parse gRPC response");
}

struct Mapping {
  int code;
  Kind expected;
};

// Runs a status-to-error mapping for each code: a kind kept as Rpc must hold the status unchanged,
// while a code mapped to a specific kind must keep neither status nor cause.
void check_mapping(ManagementError (*map)(RpcStatus), const std::vector<Mapping>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const auto error = map(status(c.code, "lost message"));
    EXPECT_EQ(error.kind(), c.expected);
    if (c.expected == Kind::Rpc) {
      ASSERT_NE(error.status(), nullptr);
      EXPECT_EQ(*error.status(), status(c.code, "lost message"));
    } else {
      // The status is dropped: nothing of it survives in the error.
      EXPECT_EQ(error.status(), nullptr);
      EXPECT_EQ(error.cause(), nullptr);
    }
  }
}

// Lists every code from -1 through 17, plus 99, as Rpc, except those named in special, which take
// their given kind; -1 and 99 cover values outside the defined range.
std::vector<Mapping> all_rpc_except(const std::vector<Mapping>& special) {
  std::vector<Mapping> cases;
  for (int code = -1; code <= 17; ++code) {
    Kind kind = Kind::Rpc;
    for (const auto& s : special) {
      // The scan does not stop at a match, so a later duplicate in special would win.
      if (s.code == code) {
        kind = s.expected;
      }
    }
    cases.push_back({code, kind});
  }
  cases.push_back({99, Kind::Rpc});
  return cases;
}

TEST(ManagementError, FromStatusKeepsEveryCodeAsRpc) {
  // With no special codes, every code, in range or not, must stay Rpc.
  check_mapping(&ManagementError::from_status, all_rpc_except({}));
}

TEST(ManagementError, DeviceMapping) {
  // Four codes get a kind of their own; every other code stays Rpc.
  check_mapping(&ManagementError::from_device_status,
                all_rpc_except({{5, Kind::DeviceNotFound},
                                {6, Kind::AlreadyLoggedIn},
                                {8, Kind::TooManyDevices},
                                {16, Kind::InvalidAccount}}));
}

TEST(ManagementError, VoucherMapping) {
  // 6 stays Rpc: the voucher mapping knows only 5 and 8.
  check_mapping(&ManagementError::from_voucher_status,
                all_rpc_except({{5, Kind::InvalidVoucher}, {8, Kind::UsedVoucher}}));
}

TEST(ManagementError, RpcChainEndsAtTheStatus) {
  // Code 14 stays Rpc, so the chain has two lines: the fixed text, then the status display naming
  // the code.
  const auto error = ManagementError::from_status(status(14, "connection reset"));
  EXPECT_EQ(error_chain(error),
            (Texts{"gRPC call returned error", "status: Unavailable, message: \"connection reset\""}));
  // debug shows the status as a nested structure with its message quoted.
  EXPECT_EQ(error.debug(), "Rpc(Status { code: Unavailable, message: \"connection reset\" })");
}

TEST(ManagementError, InvalidResponseChainEndsAtTheConversionText) {
  const auto error =
      ManagementError::invalid_response(TypeConversionError::invalid_argument("invalid tunnel state"));
  // The conversion text is the last link of the chain: its own cause is null.
  EXPECT_EQ(error_chain(error), (Texts{"Failed to parse gRPC response",
                                       "Invalid argument for type conversion: invalid tunnel state"}));
  ASSERT_NE(error.conversion_error(), nullptr);
  // text() is the bare argument, without the display prefix.
  EXPECT_EQ(error.conversion_error()->text(), "invalid tunnel state");
  EXPECT_EQ(error.cause()->cause(), nullptr);
  EXPECT_EQ(error.debug(), "InvalidResponse(InvalidArgument(\"invalid tunnel state\"))");
}

TEST(ManagementError, TransportChainReachesTheOsError) {
  // Three links: the error itself, the transport layer, and the IoError it wraps.
  const auto error = make(Kind::GrpcTransportError);
  const auto chain = error_chain(error);
  ASSERT_EQ(chain.size(), 3u);
  EXPECT_EQ(chain[0], "Management RPC server or client error");
  EXPECT_EQ(chain[1], "transport error");
  EXPECT_EQ(chain[2], IoError::from_errno(ENOENT).display());
  // The OS error's display ends with the raw errno; ENOENT is 2 on Linux.
  EXPECT_NE(chain[2].find("(os error 2)"), std::string::npos);
}

TEST(ManagementError, TransportErrorOfAPathTooLong) {
  // A custom IoError carries no errno, so the chain ends at its custom message.
  const auto error = ManagementError::grpc_transport_error(
      TransportError::from_io(IoError::invalid_input("path must be shorter than SUN_LEN")));
  EXPECT_EQ(error_chain(error), (Texts{"Management RPC server or client error", "transport error",
                                       "path must be shorter than SUN_LEN"}));
  // debug nests each layer, showing the custom error by its kind and message.
  EXPECT_EQ(error.debug(),
            "GrpcTransportError(TransportError(\"transport error\", "
            "Custom { kind: InvalidInput, error: \"path must be shorter than SUN_LEN\" }))");
}

TEST(ManagementError, MovingKeepsThePayload) {
  // The moved-to error still holds the status, and its chain still shows it.
  auto first = ManagementError::rpc(status(13, "bad reply"));
  const ManagementError second = std::move(first);
  ASSERT_NE(second.status(), nullptr);
  EXPECT_EQ(second.status()->code, StatusCode::Internal);
  EXPECT_EQ(error_chain(second)[1], "status: Internal, message: \"bad reply\"");
}

TEST(TypeConversionError, DisplayAndDebug) {
  // The embedded quotes appear raw in display and backslash-escaped in debug.
  const auto error = TypeConversionError::invalid_argument("invalid \"after_disconnect\" action");
  EXPECT_EQ(error.display(), "Invalid argument for type conversion: invalid \"after_disconnect\" action");
  EXPECT_EQ(error.debug(), "InvalidArgument(\"invalid \\\"after_disconnect\\\" action\")");
  EXPECT_EQ(error.cause(), nullptr);
}

TEST(RpcStatus, DisplayEscapesTheMessageAndNamesTheCode) {
  struct Case {
    RpcStatus status;
    const char* display;
  };
  // Known codes print by name and unknown ones as Code(n); the message is quoted, with quote,
  // backslash, newline and control characters escaped, while valid non-ASCII UTF-8 passes through
  // unchanged.
  const Case cases[] = {
      {status(0, ""), "status: Ok, message: \"\""},
      {status(16, "who?"), "status: Unauthenticated, message: \"who?\""},
      {status(99, "x"), "status: Code(99), message: \"x\""},
      {status(-1, "x"), "status: Code(-1), message: \"x\""},
      {status(2, "a\"b\\c\nd\x1b[2Je\x7f"),
       "status: Unknown, message: \"a\\\"b\\\\c\\nd\\u{1b}[2Je\\u{7f}\""},
      {status(2, "Service was not ready: r\xc3\xa9seau"),
       "status: Unknown, message: \"Service was not ready: r\xc3\xa9seau\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.display);
    EXPECT_EQ(display(c.status), c.display);
  }
}

TEST(IoError, KindsAndTexts) {
  // An OS error keeps its errno and shows the system text with it; a custom error has no errno and
  // shows only its message.
  const auto os = IoError::from_errno(ECONNREFUSED);
  EXPECT_EQ(os.kind(), orbelin::management::IoErrorKind::Os);
  EXPECT_EQ(os.raw_os_error(), ECONNREFUSED);
  EXPECT_EQ(os.display(), "Connection refused (os error 111)");
  const auto custom = IoError::invalid_input("too long");
  EXPECT_EQ(custom.kind(), orbelin::management::IoErrorKind::InvalidInput);
  EXPECT_EQ(custom.raw_os_error(), std::nullopt);
  EXPECT_EQ(custom.display(), "too long");
}

TEST(GrpcStatus, ConvertsBothWays) {
  // Codes convert by number in both directions, and the message is kept unchanged.
  const auto ours = orbelin::management::to_rpc_status(grpc::Status{grpc::StatusCode::UNAVAILABLE, "gone"});
  EXPECT_EQ(ours, status(14, "gone"));
  const auto theirs = orbelin::management::to_grpc_status(status(6, "api_access_method_exists"));
  EXPECT_EQ(theirs.error_code(), grpc::StatusCode::ALREADY_EXISTS);
  EXPECT_EQ(theirs.error_message(), "api_access_method_exists");
}

}  // namespace

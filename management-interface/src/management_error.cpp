/*
 * Builds and describes the management client's errors. Each error pairs a kind with a payload
 * variant. Kinds that carry a cause are made only through the named factories, and the others
 * through the plain constructor. The kind indexes a table that gives both the debug name and the
 * user-facing text. The from_*_status functions turn particular gRPC status codes into specific
 * kinds and otherwise fall back to a wrapped status. cause() exposes the payload as an ErrorLink
 * so that an error chain can be walked.
 */
#include "orbelin/management/management_error.hpp"

#include <array>
#include <cassert>

#include <fmt/format.h>

namespace orbelin::management {

namespace {

struct KindText {
  std::string_view name;
  std::string_view display;
};

// Rows are read by the kind's numeric value, so they have to follow the enum's order; name is the
// debug form, display the user-facing sentence.
constexpr std::array<KindText, kManagementErrorKindCount> kKinds{{
    {"GrpcTransportError", "Management RPC server or client error"},
    {"StartServerError", "Failed to start IPC pipe/socket"},
    {"SecurityAttributes", "Failed to initialize pipe/socket security attributes"},
    {"PermissionsError", "Unable to set permissions for IPC endpoint"},
    {"NoGidError", "Group not found"},
    {"ObtainGidError", "Failed to obtain group ID"},
    {"SetGidError", "Failed to set group ID"},
    {"Rpc", "gRPC call returned error"},
    {"InvalidResponse", "Failed to parse gRPC response"},
    {"DurationTooLarge", "Duration is too large"},
    {"PathMustBeUtf8", "Unexpected non-UTF8 string"},
    {"MissingDaemonEvent", "Missing daemon event"},
    {"InvalidVoucher", "This voucher code is invalid"},
    {"UsedVoucher", "This voucher code has already been used"},
    {"TooManyDevices", "There are too many devices on the account. One must be revoked to log in"},
    {"AlreadyLoggedIn", "You are already logged in. Log out to create a new account"},
    {"InvalidAccount", "The account does not exist"},
    {"DeviceNotFound", "There is no such device"},
    {"NoLocationData", "Location data is unavailable"},
    {"CustomListExists", "A custom list with that name already exists"},
    {"CustomListListNotFound", "A custom list with that name does not exist"},
    {"LocationExistsInCustomList", "Location already exists in the custom list"},
    {"LocationNotFoundInCustomlist", "Location was not found in the custom list"},
    {"ApiAccessMethodSettingsNotFound", "Could not retrieve API access methods from settings"},
    {"ApiAccessMethodNotFound", "An access method with that id does not exist"},
    {"ApiAccessMethodExists", "An access method with that name already exists"},
    {"IpAddr", "Failed to parse IP Address"},
}};

const KindText& text_of(ManagementErrorKind kind) {
  // There is no bounds check: kind must be one of the enum's listed values.
  return kKinds[static_cast<std::size_t>(kind)];
}

// Lists the kinds that carry a cause. It is read only by the constructor's assert, which vanishes
// under NDEBUG, hence maybe_unused.
[[maybe_unused]] bool has_payload(ManagementErrorKind kind) {
  using K = ManagementErrorKind;
  switch (kind) {
    case K::GrpcTransportError:
    case K::StartServerError:
    case K::SecurityAttributes:
    case K::PermissionsError:
    case K::ObtainGidError:
    case K::SetGidError:
    case K::Rpc:
    case K::InvalidResponse:
    case K::IpAddr:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string_view kind_name(ManagementErrorKind kind) { return text_of(kind).name; }

// Only for kinds without a cause; debug builds assert this, so a kind like Rpc must go through its
// factory.
ManagementError::ManagementError(Kind kind) : kind_(kind) { assert(!has_payload(kind)); }

ManagementError ManagementError::grpc_transport_error(TransportError error) {
  return {Kind::GrpcTransportError, std::move(error)};
}

ManagementError ManagementError::start_server_error(IoError error) {
  return {Kind::StartServerError, std::move(error)};
}

ManagementError ManagementError::security_attributes(IoError error) {
  return {Kind::SecurityAttributes, std::move(error)};
}

ManagementError ManagementError::permissions_error(IoError error) {
  return {Kind::PermissionsError, std::move(error)};
}

ManagementError ManagementError::obtain_gid_error(IoError error) {
  return {Kind::ObtainGidError, std::move(error)};
}

ManagementError ManagementError::set_gid_error(IoError error) {
  return {Kind::SetGidError, std::move(error)};
}

ManagementError ManagementError::rpc(RpcStatus status) {
  // The status is wrapped in StatusLink so that it can sit in the payload as an ErrorLink with its
  // own display and debug text.
  return {Kind::Rpc, StatusLink{std::move(status)}};
}

ManagementError ManagementError::invalid_response(TypeConversionError error) {
  return {Kind::InvalidResponse, std::move(error)};
}

ManagementError ManagementError::ip_addr(IpAddrParseError error) {
  return {Kind::IpAddr, std::move(error)};
}

// Plain mapping: every status code, whatever it is, becomes Kind::Rpc with the status kept.
ManagementError ManagementError::from_status(RpcStatus status) { return rpc(std::move(status)); }

// Known outcomes of the device and account calls get their own kinds, with the status dropped; for
// example, NotFound gives DeviceNotFound. Any other code stays an Rpc error that carries the
// status.
ManagementError ManagementError::from_device_status(RpcStatus status) {
  switch (status.code) {
    case StatusCode::NotFound: return ManagementError{Kind::DeviceNotFound};
    case StatusCode::AlreadyExists: return ManagementError{Kind::AlreadyLoggedIn};
    case StatusCode::ResourceExhausted: return ManagementError{Kind::TooManyDevices};
    case StatusCode::Unauthenticated: return ManagementError{Kind::InvalidAccount};
    default: return rpc(std::move(status));
  }
}

// NotFound means an unknown voucher and ResourceExhausted means one already used; every other code
// stays an Rpc error.
ManagementError ManagementError::from_voucher_status(RpcStatus status) {
  switch (status.code) {
    case StatusCode::NotFound: return ManagementError{Kind::InvalidVoucher};
    case StatusCode::ResourceExhausted: return ManagementError{Kind::UsedVoucher};
    default: return rpc(std::move(status));
  }
}

// Non-null only when the payload holds a StatusLink, which in this file only rpc() stores.
const RpcStatus* ManagementError::status() const {
  const auto* link = std::get_if<StatusLink>(&payload_);
  return link != nullptr ? &link->status() : nullptr;
}

// Non-null only for errors built by invalid_response.
const TypeConversionError* ManagementError::conversion_error() const {
  return std::get_if<TypeConversionError>(&payload_);
}

std::string ManagementError::display() const { return std::string{text_of(kind_).display}; }

// Gives the kind name, followed by the cause's debug text in parentheses, for example Rpc(Status {
// code: NotFound, ... }). A kind without a cause gives the bare name, such as UsedVoucher.
std::string ManagementError::debug() const {
  const ErrorLink* payload = cause();
  if (payload == nullptr) {
    return std::string{text_of(kind_).name};
  }
  return fmt::format("{}({})", text_of(kind_).name, payload->debug());
}

const ErrorLink* ManagementError::cause() const {
  // Every alternative except monostate is returned as a pointer into payload_, so the pointer is
  // valid only while this error lives.
  return std::visit(
      [](const auto& payload) -> const ErrorLink* {
        if constexpr (std::is_same_v<std::decay_t<decltype(payload)>, std::monostate>) {
          return nullptr;
        } else {
          return &payload;
        }
      },
      payload_);
}

// Both texts come from the free display/debug functions for RpcStatus.
std::string ManagementError::StatusLink::display() const {
  return management::display(status_);
}

std::string ManagementError::StatusLink::debug() const { return management::debug(status_); }

}  // namespace orbelin::management

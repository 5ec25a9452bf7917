#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "orbelin/management/error_link.hpp"
#include "orbelin/management/io_error.hpp"
#include "orbelin/management/ip_addr_parse_error.hpp"
#include "orbelin/management/rpc_status.hpp"
#include "orbelin/management/transport_error.hpp"
#include "orbelin/management/type_conversion_error.hpp"

namespace orbelin::management {

// The variants of ManagementError, in their declared order.
enum class ManagementErrorKind : std::uint8_t {
  GrpcTransportError,               // TransportError
  StartServerError,                 // IoError
  SecurityAttributes,               // IoError
  PermissionsError,                 // IoError
  NoGidError,
  ObtainGidError,                   // IoError (an OS error number)
  SetGidError,                      // IoError (an OS error number)
  Rpc,                              // RpcStatus
  InvalidResponse,                  // TypeConversionError
  DurationTooLarge,
  PathMustBeUtf8,
  MissingDaemonEvent,
  InvalidVoucher,
  UsedVoucher,
  TooManyDevices,
  AlreadyLoggedIn,
  InvalidAccount,
  DeviceNotFound,
  NoLocationData,
  CustomListExists,
  CustomListListNotFound,
  LocationExistsInCustomList,
  LocationNotFoundInCustomlist,
  ApiAccessMethodSettingsNotFound,
  ApiAccessMethodNotFound,
  ApiAccessMethodExists,
  IpAddr,                           // IpAddrParseError
};

inline constexpr int kManagementErrorKindCount = 27;

// The variant's name, as in the debug form ("Rpc", "InvalidResponse", ...).
[[nodiscard]] std::string_view kind_name(ManagementErrorKind kind);

// The error of every management-interface operation. Each variant has one
// fixed display text that never includes its payload; a variant with a payload
// names it as its cause. Moved, never copied: share it behind a shared_ptr.
class ManagementError final : public ErrorLink {
 public:
  using Kind = ManagementErrorKind;

  // A variant without payload. Precondition: `kind` carries no payload.
  explicit ManagementError(Kind kind);

  [[nodiscard]] static ManagementError grpc_transport_error(TransportError error);
  [[nodiscard]] static ManagementError start_server_error(IoError error);
  [[nodiscard]] static ManagementError security_attributes(IoError error);
  [[nodiscard]] static ManagementError permissions_error(IoError error);
  [[nodiscard]] static ManagementError obtain_gid_error(IoError error);
  [[nodiscard]] static ManagementError set_gid_error(IoError error);
  [[nodiscard]] static ManagementError rpc(RpcStatus status);
  [[nodiscard]] static ManagementError invalid_response(TypeConversionError error);
  [[nodiscard]] static ManagementError ip_addr(IpAddrParseError error);

  // Rpc holding the status, whatever its code.
  [[nodiscard]] static ManagementError from_status(RpcStatus status);
  // 5 DeviceNotFound, 6 AlreadyLoggedIn, 8 TooManyDevices, 16 InvalidAccount,
  // any other code Rpc. The status is dropped when a variant without payload is chosen.
  [[nodiscard]] static ManagementError from_device_status(RpcStatus status);
  // 5 InvalidVoucher, 8 UsedVoucher, any other code Rpc.
  [[nodiscard]] static ManagementError from_voucher_status(RpcStatus status);

  ManagementError(ManagementError&&) noexcept = default;
  ManagementError& operator=(ManagementError&&) noexcept = default;
  ManagementError(const ManagementError&) = delete;
  ManagementError& operator=(const ManagementError&) = delete;
  ~ManagementError() override = default;

  [[nodiscard]] Kind kind() const { return kind_; }
  // The status of an Rpc error; nullptr for every other variant.
  [[nodiscard]] const RpcStatus* status() const;
  // The conversion error of an InvalidResponse error; nullptr otherwise.
  [[nodiscard]] const TypeConversionError* conversion_error() const;

  // The variant's fixed text, such as "gRPC call returned error".
  [[nodiscard]] std::string display() const override;
  // The variant name, then the payload's debug form in parentheses if any.
  [[nodiscard]] std::string debug() const override;
  // The payload, or nullptr for the variants without one.
  [[nodiscard]] const ErrorLink* cause() const override;

 private:
  // Lets a plain RpcStatus stand as a link of the chain.
  class StatusLink final : public ErrorLink {
   public:
    explicit StatusLink(RpcStatus status) : status_(std::move(status)) {}
    [[nodiscard]] const RpcStatus& status() const { return status_; }
    [[nodiscard]] std::string display() const override;
    [[nodiscard]] std::string debug() const override;

   private:
    RpcStatus status_;
  };

  using Payload = std::variant<std::monostate, TransportError, IoError, StatusLink,
                               TypeConversionError, IpAddrParseError>;

  ManagementError(Kind kind, Payload payload) : kind_(kind), payload_(std::move(payload)) {}

  Kind kind_;
  Payload payload_;
};

}  // namespace orbelin::management

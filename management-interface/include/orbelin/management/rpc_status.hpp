#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orbelin::management {

// The numeric status codes of the gRPC standard. A status may carry a number
// outside this list; it is kept as it came.
enum class StatusCode : std::int32_t {
  Ok = 0,
  Cancelled = 1,
  Unknown = 2,
  InvalidArgument = 3,
  DeadlineExceeded = 4,
  NotFound = 5,
  AlreadyExists = 6,
  PermissionDenied = 7,
  ResourceExhausted = 8,
  FailedPrecondition = 9,
  Aborted = 10,
  OutOfRange = 11,
  Unimplemented = 12,
  Internal = 13,
  Unavailable = 14,
  DataLoss = 15,
  Unauthenticated = 16,
};

// A failed call's status as the client keeps it, free of gRPC types.
struct RpcStatus {
  StatusCode code = StatusCode::Unknown;
  std::string message;

  friend bool operator==(const RpcStatus&, const RpcStatus&) = default;
};

// "Unavailable", "NotFound", ...; "Code(99)" for a number outside the standard.
[[nodiscard]] std::string status_code_name(StatusCode code);

// The status's text: "status: Unavailable, message: \"...\"" (message escaped).
[[nodiscard]] std::string display(const RpcStatus& status);
// "Status { code: Unavailable, message: \"...\" }".
[[nodiscard]] std::string debug(const RpcStatus& status);

}  // namespace orbelin::management

/*
 * Formats gRPC statuses as text. Code names come from a table indexed by the code's number, and
 * display and debug put the name and the quoted message into two fixed layouts.
 */
#include "orbelin/management/rpc_status.hpp"

#include <array>

#include <fmt/format.h>

#include "types/debug_text.hpp"

namespace orbelin::management {

namespace {

// The index equals the gRPC status code number, from Ok at 0 to Unauthenticated at 16.
constexpr std::array<std::string_view, 17> kCodeNames{
    "Ok",        "Cancelled",         "Unknown",          "InvalidArgument",
    "DeadlineExceeded", "NotFound",   "AlreadyExists",    "PermissionDenied",
    "ResourceExhausted", "FailedPrecondition", "Aborted", "OutOfRange",
    "Unimplemented", "Internal",      "Unavailable",      "DataLoss",
    "Unauthenticated",
};

}  // namespace

std::string status_code_name(StatusCode code) {
  const auto number = static_cast<std::int32_t>(code);
  // Numbers outside 0..16, including negative ones, are printed raw; for example, 42 gives
  // "Code(42)".
  if (number >= 0 && static_cast<std::size_t>(number) < kCodeNames.size()) {
    return std::string{kCodeNames[static_cast<std::size_t>(number)]};
  }
  return fmt::format("Code({})", number);
}

std::string display(const RpcStatus& status) {
  return fmt::format("status: {}, message: {}", status_code_name(status.code),
                     types::debug_quoted(status.message));
}

std::string debug(const RpcStatus& status) {
  return fmt::format("Status {{ code: {}, message: {} }}", status_code_name(status.code),
                     types::debug_quoted(status.message));
}

}  // namespace orbelin::management

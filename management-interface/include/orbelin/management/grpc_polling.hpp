#pragma once

#include <optional>     // std::optional
#include <string>       // std::string
#include <string_view>  // std::string_view

namespace orbelin::management {

// The environment variable through which gRPC picks its polling engine.
inline constexpr const char* kGrpcPollStrategyVariable = "GRPC_POLL_STRATEGY";

// The values grpc_can_poll_with accepts, as a warning names them.
inline constexpr std::string_view kUsableGrpcPolling =
    "\"epoll1\", \"poll\", \"all\", or a comma-separated list whose first known name is one of them";

// Whether gRPC can run this program's blocking calls with `engines`, a value of the variable.
// gRPC tries the comma-separated names in order and takes the first it knows: "epoll1",
// "poll" and "all" (epoll1, else poll) serve; "none" cannot wait and aborts the first call,
// and so does a value without a known name (empty, "epollex"). Names match exactly: no
// case folding, no trimming.
[[nodiscard]] bool grpc_can_poll_with(std::string_view engines) noexcept;

// Makes gRPC poll each call's own descriptors ("poll") unless the environment already
// names an engine it can run the calls with. Under the default engine one thread polls for
// every channel, so each line on the log stream would wake the event listener's thread too
// and hand the data over to the log listener's. Returns the value it replaced, if any, for
// replaced_polling_warning once logging runs. Changes the environment: call it before any
// thread exists and before gRPC is first used.
[[nodiscard]] std::optional<std::string> choose_grpc_polling();

// The warning for a value choose_grpc_polling replaced: the variable, the value (escaped)
// and the values accepted.
[[nodiscard]] std::string replaced_polling_warning(std::string_view rejected);

}  // namespace orbelin::management

#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include "orbelin/management/io_error.hpp"

// The daemon's Unix-domain socket: where it is and how a connection to it is made.
namespace orbelin::management::ipc_connector {

// The environment variable naming the socket path.
inline constexpr const char* kSocketPathVariable = "ORBELIN_RPC_SOCKET_PATH";
// The path used when the variable is not set at all.
inline constexpr std::string_view kDefaultSocketPath = "/var/run/orbelin-vpn";
// The longest path a socket address holds, its terminating NUL aside.
inline constexpr std::size_t kMaxSocketPathBytes = 107;

// The variable's value as raw bytes, read now; the default only when the
// variable is unset (a variable set to the empty value gives the empty path).
[[nodiscard]] std::string socket_path();

// Connects a non-blocking, close-on-exec Unix stream socket to `path` and
// returns its descriptor, which the caller owns. Waits (without a time limit)
// until the connect has completed. Fails with the OS error, or with an
// invalid-input error before any socket exists when `path` is longer than
// kMaxSocketPathBytes. The empty path fails with the OS error of the connect.
[[nodiscard]] std::expected<int, IoError> connect(const std::string& path);

}  // namespace orbelin::management::ipc_connector

// The command line of orbelin-tui.
#pragma once

#include <expected>  // std::expected
#include <optional>  // std::optional
#include <span>      // std::span
#include <string>    // std::string

namespace orbelin::app {

/// The parsed command line.
struct Cli {
  /// --rpc-socket-path: a file-system path, any bytes.
  std::optional<std::string> rpc_socket_path;
  /// --log-level: a log filter, valid UTF-8.
  std::optional<std::string> log_level;

  friend bool operator==(const Cli&, const Cli&) = default;
};

/// What the program prints and its exit status when parsing ends it: 0 after
/// --help or --version (text for standard output), 2 on a command-line error
/// (message and usage hint for standard error).
struct CliExit {
  int status = 0;
  std::string out;
  std::string err;

  friend bool operator==(const CliExit&, const CliExit&) = default;
};

/// Parses the process arguments, the program's path first; its file name is
/// the name usage lines show. Each option takes one value and may be given once.
[[nodiscard]] std::expected<Cli, CliExit> parse_cli(std::span<const std::string> args);

/// Sets ORBELIN_RPC_SOCKET_PATH to the --rpc-socket-path value, byte for byte,
/// so it wins over an inherited value; without the option nothing changes.
/// Call it before any thread that reads the environment exists.
void export_socket_path(const Cli& cli);

}  // namespace orbelin::app

/*
 * Parses orbelin-tui's arguments with CLI11 into a Cli. Help, version and usage errors become a
 * CliExit instead of being printed, and the program does not exit here. parser.exit writes CLI11's
 * text into string streams, and its code selects status 0 or 2. A value is recorded only when the
 * option was counted, so an explicitly empty value differs from an absent one. export_socket_path
 * later copies the socket path into the environment.
 */
#include "orbelin-tui/app/entry/cli.hpp"

#include <cstdlib>  // ::setenv
#include <sstream>  // std::ostringstream
#include <vector>   // std::vector

#include <CLI/CLI.hpp>

#include "orbelin-tui/app/state/client_version.hpp"
#include "orbelin/management/ipc_connector.hpp"
#include "platform/unicode/utf8.hpp"

namespace orbelin::app {
namespace {

constexpr int kUsageErrorStatus = 2;

constexpr const char* kAbout = "Terminal user interface for the Orbelin VPN daemon";
constexpr const char* kSocketPathHelp =
    "Override the daemon's gRPC socket path. Defaults to the value of ORBELIN_RPC_SOCKET_PATH or the "
    "platform default. Useful for talking to a non-default daemon (e.g. a development build)";
constexpr const char* kLogLevelHelp =
    "Log filter, in the syntax of the ORBELIN_LOG environment variable (e.g. `info` or "
    "`info,orbelin_tui=debug`). Wins over ORBELIN_LOG; without this option ORBELIN_LOG is used, "
    "then `info`";

// Decodes one code point at a time and fails at the first invalid sequence. Empty text counts as
// valid.
bool is_utf8(std::string_view text) {
  while (!text.empty()) {
    const unicode::Decoded decoded = unicode::decode_next(text);
    if (!decoded.valid) return false;
    text.remove_prefix(decoded.length);
  }
  return true;
}

// With no slash the whole path is returned. For example, "/opt/tools/my-tui" gives "my-tui".
std::string file_name(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::expected<Cli, CliExit> parse_cli(std::span<const std::string> args) {
  // A fallback name is used when no argument at all was given.
  const std::string program = args.empty() ? std::string("orbelin-tui") : file_name(args.front());
  std::string socket_path;
  std::string log_level;
  try {
    CLI::App parser{kAbout, program};
    parser.set_version_flag("-V,--version", std::string("orbelin-tui ") + std::string(CLIENT_VERSION));
    CLI::Option* socket_option = parser.add_option("--rpc-socket-path", socket_path, kSocketPathHelp)
                                     ->type_name("PATH")
                                     ->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    CLI::Option* level_option =
        parser.add_option("--log-level", log_level, kLogLevelHelp)
            ->type_name("FILTER")
            ->multi_option_policy(CLI::MultiOptionPolicy::Throw)
            ->check(CLI::Validator(
                [](const std::string& value) { return is_utf8(value) ? std::string() : "not valid UTF-8"; },
                "", "UTF-8"));
    try {
      // The parser takes the arguments last first, without the program.
      std::vector<std::string> reversed(args.rbegin(), args.rend());
      // After reversal the program's path is the last element. The check avoids pop_back on an
      // empty vector.
      if (!reversed.empty()) reversed.pop_back();
      parser.parse(reversed);
    } catch (const CLI::ParseError& error) {
      std::ostringstream out;
      std::ostringstream err;
      // parser.exit puts help and version text into out and error text into err. Its Success code
      // is what yields status 0.
      const int code = parser.exit(error, out, err);
      const bool success = code == static_cast<int>(CLI::ExitCodes::Success);
      return std::unexpected(CliExit{success ? 0 : kUsageErrorStatus, out.str(), err.str()});
    }
    Cli cli;
    // count() distinguishes an explicitly empty value, such as "--rpc-socket-path ''", from an
    // option that was never given.
    if (socket_option->count() > 0) cli.rpc_socket_path = socket_path;
    if (level_option->count() > 0) cli.log_level = log_level;
    return cli;
  } catch (const std::exception& error) {
    // A definition the parser refuses: a fault of this program, reported like a usage error.
    return std::unexpected(CliExit{kUsageErrorStatus, {}, std::string(error.what()) + "\n"});
  }
}

void export_socket_path(const Cli& cli) {
  // The final 1 makes setenv overwrite an inherited value.
  if (cli.rpc_socket_path) ::setenv(management::ipc_connector::kSocketPathVariable, cli.rpc_socket_path->c_str(), 1);
}

}  // namespace orbelin::app

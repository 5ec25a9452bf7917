/*
 * Tests parse_cli and export_socket_path. They check which arguments become which Cli, and which
 * end in a CliExit with which status and streams. They also check what help and version print, and
 * that the socket variable is written byte for byte.
 */
#include "orbelin-tui/app/entry/cli.hpp"

#include <gtest/gtest.h>

#include <cstdlib>  // std::getenv
#include <string>   // std::string
#include <vector>   // std::vector

#include "management-interface/test_support/socket_path_env.hpp"

namespace orbelin::app {
namespace {

std::expected<Cli, CliExit> parse(std::vector<std::string> args) {
  // A program path is prepended, as the first process argument.
  args.insert(args.begin(), "/usr/local/bin/orbelin-tui");
  return parse_cli(args);
}

TEST(CliTest, OptionsAreReadAsGiven) {
  // These bytes are not valid UTF-8, yet a socket path must still be accepted unchanged.
  const std::string not_utf8 = "/tmp/sock\xff\xfe\x80.sock";
  struct Case {
    const char* label;
    std::vector<std::string> args;
    Cli cli;
  };
  const Case cases[] = {
      {"nothing", {}, {}},
      {"socket path", {"--rpc-socket-path", "/run/d.sock"}, {"/run/d.sock", std::nullopt}},
      {"socket path with =", {"--rpc-socket-path=/run/d.sock"}, {"/run/d.sock", std::nullopt}},
      {"socket path that is not UTF-8", {"--rpc-socket-path", not_utf8}, {not_utf8, std::nullopt}},
      {"empty socket path", {"--rpc-socket-path", ""}, {"", std::nullopt}},
      {"log filter", {"--log-level", "info,orbelin_tui=debug"}, {std::nullopt, "info,orbelin_tui=debug"}},
      {"a malformed filter is still text", {"--log-level", "=,=="}, {std::nullopt, "=,=="}},
      {"both, in either order", {"--log-level", "warn", "--rpc-socket-path", "/s"}, {"/s", "warn"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const auto parsed = parse(c.args);
    ASSERT_TRUE(parsed.has_value()) << parsed.error().err;
    EXPECT_EQ(*parsed, c.cli);
  }
}

TEST(CliTest, UsageErrorsExitWithStatusTwoAndPrintOnlyToStandardError) {
  struct Case {
    const char* label;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"repeated log level", {"--log-level", "info", "--log-level", "debug"}},
      {"repeated socket path", {"--rpc-socket-path", "/a", "--rpc-socket-path", "/b"}},
      {"unknown option", {"--colour"}},
      {"short form of a long-only option", {"-l", "info"}},
      {"positional argument", {"status"}},
      {"missing value", {"--log-level"}},
      {"log filter that is not UTF-8", {"--log-level", "info\xff"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const auto parsed = parse(c.args);
    ASSERT_FALSE(parsed.has_value());
    EXPECT_EQ(parsed.error().status, 2);
    EXPECT_EQ(parsed.error().out, "");
    EXPECT_NE(parsed.error().err, "");
  }
}

TEST(CliTest, VersionPrintsTheNameAndTheTargetedDaemonVersion) {
  for (const char* flag : {"-V", "--version"}) {
    SCOPED_TRACE(flag);
    const auto parsed = parse({flag});
    ASSERT_FALSE(parsed.has_value());
    // The version text ends with a newline, and nothing goes to standard error.
    EXPECT_EQ(parsed.error(), (CliExit{0, "orbelin-tui 2026.6\n", ""}));
  }
}

TEST(CliTest, HelpNamesTheProgramByItsFileNameAndDescribesEveryOption) {
  for (const char* flag : {"-h", "--help"}) {
    SCOPED_TRACE(flag);
    // parse_cli is called directly so the test can supply its own program path.
    const std::vector<std::string> args = {"/opt/tools/my-tui", flag};
    const auto parsed = parse_cli(args);
    ASSERT_FALSE(parsed.has_value());
    EXPECT_EQ(parsed.error().status, 0);
    EXPECT_EQ(parsed.error().err, "");
    const std::string& help = parsed.error().out;
    for (const char* expected : {"Terminal user interface for the Orbelin VPN daemon", "my-tui", "--rpc-socket-path",
                                 "PATH", "--log-level", "FILTER", "ORBELIN_LOG", "-V,--version", "-h,--help",
                                 "Useful for talking to a non-default daemon"}) {
      EXPECT_NE(help.find(expected), std::string::npos) << expected << "\n" << help;
    }
    // Only the file name appears in the help, never the directory.
    EXPECT_EQ(help.find("/opt/tools"), std::string::npos) << help;
  }
}

TEST(CliTest, TheSocketPathIsExportedByteForByteOnlyWhenGiven) {
  const char* variable = management::ipc_connector::kSocketPathVariable;
  // The variable starts with an inherited value.
  management::testing::ScopedSocketPathEnv env(std::string("/inherited"));

  // Without the option the inherited value stays.
  export_socket_path(Cli{});
  ASSERT_NE(std::getenv(variable), nullptr);
  EXPECT_STREQ(std::getenv(variable), "/inherited");

  // Invalid UTF-8 bytes show that the value is written without any conversion.
  const std::string not_utf8 = "/tmp/\xc3\x28\xff d.sock";
  export_socket_path(Cli{not_utf8, std::nullopt});
  ASSERT_NE(std::getenv(variable), nullptr);
  EXPECT_EQ(std::string(std::getenv(variable)), not_utf8);
}

}  // namespace
}  // namespace orbelin::app

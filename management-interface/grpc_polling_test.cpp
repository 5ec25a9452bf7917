#include "orbelin/management/grpc_polling.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>     // open, O_WRONLY
#include <grpcpp/grpcpp.h>
#include <sys/wait.h>  // waitpid, WIFEXITED, WIFSIGNALED
#include <unistd.h>    // fork, dup2, _exit

#include <chrono>    // std::chrono
#include <csignal>   // SIGABRT
#include <cstdlib>   // ::getenv, ::setenv, ::unsetenv
#include <iterator>  // std::size
#include <string>    // std::string
#include <vector>    // std::vector

namespace orbelin::management {
namespace {

// A child process, as gRPC reads the variable once per process, that waits for a channel to
// a socket nobody serves with GRPC_POLL_STRATEGY set to `engines`, then exits with 0; gRPC's
// own complaint goes to /dev/null. The wait is long enough for an engine that cannot wait to
// be asked to, also on a slow (emulated) machine.
pid_t start_waiting_for_a_connection(const char* engines) {
  const pid_t child = ::fork();
  if (child == 0) {
    const int null_fd = ::open("/dev/null", O_WRONLY);
    if (null_fd >= 0) ::dup2(null_fd, STDERR_FILENO);
    ::setenv(kGrpcPollStrategyVariable, engines, 1);
    const auto channel = grpc::CreateChannel("unix:/nonexistent/orbelin-polling-test.sock",
                                             grpc::InsecureChannelCredentials());
    (void)channel->WaitForConnected(std::chrono::system_clock::now() + std::chrono::seconds{2});
    ::_exit(0);
  }
  return child;
}

int wait_status(pid_t child) {
  int status = -1;
  if (child > 0) ::waitpid(child, &status, 0);
  return status;
}

// The values as gRPC 1.51 takes them: the first name it knows in the list picks the engine.
TEST(GrpcPolling, OnlyValuesWhoseFirstKnownEngineCanWaitAreUsable) {
  const struct {
    const char* value;
    bool usable;
  } cases[] = {
      {"poll", true},
      {"epoll1", true},
      {"all", true},
      {"epoll1,poll", true},
      {"poll,", true},
      {",poll", true},
      {"poll,,epoll1", true},
      {"bogus,poll", true},  // unknown names are skipped
      {"epollex,poll", true},
      {"poll,none", true},  // a later "none" is never reached
      {"", false},
      {",", false},
      {"epollex", false},  // removed from gRPC before 1.51
      {"epoll", false},
      {"poll-cv", false},
      {"bogus", false},
      {"POLL", false},  // names match exactly
      {" poll", false},
      {"poll ", false},
      {"none", false},  // an engine that cannot wait for a blocking call
      {"none,poll", false},
      {"bogus,none,poll", false},
  };
  // The installed gRPC agrees: with a usable value a child waits for a connection, with any
  // other it aborts. The children wait side by side.
  std::vector<pid_t> children;
  for (const auto& c : cases) children.push_back(start_waiting_for_a_connection(c.value));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(std::string("\"") + c.value + "\"");
    EXPECT_EQ(grpc_can_poll_with(c.value), c.usable);
    const int status = wait_status(children[i]);
    if (c.usable) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << status;
    }
  }
}

TEST(GrpcPolling, ChoosesPollUnlessTheEnvironmentNamesAUsableEngine) {
  const struct {
    const char* label;
    const char* value;  // null: unset
    const char* chosen;
    std::optional<std::string> replaced;
  } cases[] = {
      {"unset", nullptr, "poll", std::nullopt},
      {"usable", "epoll1", "epoll1", std::nullopt},
      {"a usable list", "bogus,all", "bogus,all", std::nullopt},
      {"unknown", "epollex", "poll", "epollex"},
      {"empty", "", "poll", ""},
      {"cannot wait", "none", "poll", "none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    if (c.value == nullptr) {
      ::unsetenv(kGrpcPollStrategyVariable);
    } else {
      ::setenv(kGrpcPollStrategyVariable, c.value, 1);
    }
    EXPECT_EQ(choose_grpc_polling(), c.replaced);
    ASSERT_NE(::getenv(kGrpcPollStrategyVariable), nullptr);
    EXPECT_EQ(std::string(::getenv(kGrpcPollStrategyVariable)), c.chosen);
  }
  ::unsetenv(kGrpcPollStrategyVariable);
}

TEST(GrpcPolling, TheWarningNamesTheVariableTheValueAndWhatIsAccepted) {
  EXPECT_EQ(replaced_polling_warning("epollex"),
            "GRPC_POLL_STRATEGY \"epollex\" is not a polling engine gRPC can run this program with; using \"poll\" "
            "instead. Accepted: \"epoll1\", \"poll\", \"all\", or a comma-separated list whose first known name is "
            "one of them");
  // Outside text is escaped, never passed on as control bytes.
  EXPECT_TRUE(replaced_polling_warning("a\x1b[2Jb").starts_with("GRPC_POLL_STRATEGY \"a\\x1b[2Jb\" is not"));
}

}  // namespace
}  // namespace orbelin::management

// The orbelin-fake-daemon program as the README's demo command runs it.
#include <fcntl.h>     // open
#include <signal.h>    // kill
#include <spawn.h>     // posix_spawn
#include <sys/wait.h>  // waitpid
#include <unistd.h>    // close, usleep

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <google/protobuf/wrappers.pb.h>

#include "testing/fake-daemon/raw_client.hpp"
#include "testing/fake-daemon/socket_dir.hpp"

extern char** environ;

namespace orbelin::testing {
namespace {

// Runs the program with `args`, its output going to files named after `name` in the
// test's directory.
class Program {
 public:
  Program(const SocketDir& dir, const std::string& name, std::vector<std::string> args)
      : out_(dir.socket(name + ".out")), err_(dir.socket(name + ".err")) {
    args.insert(args.begin(), ORBELIN_FAKE_DAEMON_PROGRAM);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }

  ~Program() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  bool spawned() const { return pid_ > 0; }

  // The exit status after SIGTERM, or -1 when the program did not exit normally.
  int terminate() {
    ::kill(pid_, SIGTERM);
    return wait();
  }

  int wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string out() const { return read(out_); }
  std::string err() const { return read(err_); }

 private:
  static std::string read(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  pid_t pid_ = -1;
  std::string out_, err_;
};

// Polls until the program listens. A guard against a program that never does.
bool wait_until_listening(const std::string& path) {
  for (int attempt = 0; attempt < 3000; ++attempt) {
    if (auto fd = connect_unix_socket(path)) {
      ::close(*fd);
      return true;
    }
    ::usleep(10'000);
  }
  return false;
}

TEST(FakeDaemonProgram, ServesTheDemoUntilSigtermAndLeavesNoSocket) {
  SocketDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.socket();
  Program program(dir, "first", {"--socket-path", path, "--scenario", "disconnected"});
  ASSERT_TRUE(program.spawned());
  ASSERT_TRUE(wait_until_listening(path));

  auto channel = channel_over_socket(path);
  ASSERT_TRUE(channel.has_value()) << channel.error();
  RawReply version = call_raw(*channel, Method::GetCurrentVersion, "");
  ASSERT_TRUE(version.status.ok());
  google::protobuf::StringValue text;
  ASSERT_TRUE(text.ParseFromString(version.messages.at(0)));
  EXPECT_EQ(text.value(), "2026.6");
  RawCall events(*channel, Method::EventsListen, "");  // a client mid-stream must not hold up the exit

  // A second instance refuses to take over a socket someone listens on.
  Program second(dir, "second", {"--socket-path", path});
  ASSERT_TRUE(second.spawned());
  EXPECT_EQ(second.wait(), 1);
  EXPECT_EQ(second.err(), "orbelin-fake-daemon: something already listens on " + path + "\n");

  EXPECT_EQ(program.terminate(), 0);
  EXPECT_EQ(program.out(), "orbelin-fake-daemon: serving the disconnected demo on " + path + " (Ctrl-C stops)\n");
  EXPECT_EQ(program.err(), "");
  EXPECT_FALSE(connect_unix_socket(path).has_value());
  EXPECT_FALSE(events.finish()->ok());
}

TEST(FakeDaemonProgram, RefusesUnknownScenariosAndUnusablePaths) {
  SocketDir dir;
  ASSERT_TRUE(dir.ok());
  Program unknown(dir, "unknown", {"--socket-path", dir.socket(), "--scenario", "sunny"});
  ASSERT_TRUE(unknown.spawned());
  EXPECT_NE(unknown.wait(), 0);

  Program too_long(dir, "too-long", {"--socket-path", dir.socket(std::string(110, 'x'))});
  ASSERT_TRUE(too_long.spawned());
  EXPECT_EQ(too_long.wait(), 1);
  EXPECT_NE(too_long.err().find("longer than 107 bytes"), std::string::npos);
}

}  // namespace
}  // namespace orbelin::testing

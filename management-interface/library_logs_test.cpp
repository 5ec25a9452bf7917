#include "orbelin/management/library_logs.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <unistd.h>

#include <google/protobuf/text_format.h>
#include <google/protobuf/wrappers.pb.h>
#include <grpc/grpc.h>
#include <grpc/support/log.h>

#include "logging/capture.hpp"
#include "management-interface/test_support/socket_path_env.hpp"
#include "orbelin/management/client.hpp"
#include "testing/fake-daemon/fake_daemon.hpp"
#include "testing/fake-daemon/socket_dir.hpp"

namespace orbelin::management {
namespace {

using logging::Level;
using orbelin::testing::FakeDaemon;
using orbelin::testing::FakeDaemonOptions;
using orbelin::testing::SocketDir;
using testing::ScopedSocketPathEnv;

// Sends whatever is written to fd 2 into a temporary file while it lives.
class StderrCapture {
 public:
  StderrCapture() : file_(std::tmpfile()), saved_(::dup(STDERR_FILENO)) {
    std::fflush(stderr);
    ::dup2(::fileno(file_), STDERR_FILENO);
  }
  ~StderrCapture() {
    restore();
    std::fclose(file_);
  }
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // Puts fd 2 back and returns what was written meanwhile.
  std::string finish() {
    restore();
    std::rewind(file_);
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file_)) > 0;) text.append(buffer, n);
    return text;
  }

 private:
  void restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    saved_ = -1;
  }
  std::FILE* file_;
  int saved_;
};

// gRPC's most talkative settings, through the environment (read when gRPC
// starts) and set directly too, in case gRPC already started in this process.
class VerboseGrpc {
 public:
  VerboseGrpc() {
    ::setenv("GRPC_VERBOSITY", "debug", 1);
    ::setenv("GRPC_TRACE", "all", 1);
    gpr_set_log_verbosity(GPR_LOG_SEVERITY_DEBUG);
    grpc_tracer_set_enabled("all", 1);
  }
  ~VerboseGrpc() {
    grpc_tracer_set_enabled("all", 0);
    gpr_set_log_verbosity(GPR_LOG_SEVERITY_ERROR);
    ::unsetenv("GRPC_TRACE");
    ::unsetenv("GRPC_VERBOSITY");
  }
  VerboseGrpc(const VerboseGrpc&) = delete;
  VerboseGrpc& operator=(const VerboseGrpc&) = delete;
};

std::size_t count_target(const logging::testing::ScopedCapture& capture, std::string_view target) {
  const std::vector<logging::Event> events = capture.events();
  return static_cast<std::size_t>(
      std::count_if(events.begin(), events.end(), [&](const logging::Event& e) { return e.target == target; }));
}

// The client's connect installs the bridge itself, before its channel exists:
// nothing else in this test touches gRPC first.
TEST(LibraryLogs, ConnectRoutesGrpcOutputIntoOurLogging) {
  SocketDir dir;
  StderrCapture stderr_capture;
  logging::testing::ScopedCapture capture(Level::Trace);
  {
    VerboseGrpc verbose;
    FakeDaemon daemon(FakeDaemonOptions{.capture_library_logs = false});
    ScopedSocketPathEnv env(dir.socket());
    // Connect first: the daemon is not there yet, and gRPC has not started.
    ASSERT_FALSE(ManagementClient::connect().has_value());
    ASSERT_TRUE(daemon.start(dir.socket()).has_value());
    std::expected<ManagementClient, ManagementError> client = ManagementClient::connect();
    ASSERT_TRUE(client.has_value());
    EXPECT_TRUE(client->set_allow_lan(true).has_value());
    daemon.stop();
    EXPECT_FALSE(client->set_allow_lan(true).has_value());
  }
  EXPECT_EQ(stderr_capture.finish(), "");
  EXPECT_GT(count_target(capture, kGrpcLogTarget), 0u);
}

TEST(LibraryLogs, ProtobufOutputGoesToOurLogging) {
  install_library_log_bridges();
  install_library_log_bridges();  // a second call changes nothing
  StderrCapture stderr_capture;
  logging::testing::ScopedCapture capture(Level::Trace);
  google::protobuf::StringValue message;
  EXPECT_FALSE(google::protobuf::TextFormat::ParseFromString("no_such_field: 1", &message));
  EXPECT_EQ(stderr_capture.finish(), "");
  const std::vector<logging::Event> events = capture.events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].target, kProtobufLogTarget);
  EXPECT_EQ(events[0].level, Level::Error);
  EXPECT_NE(events[0].message.find("no_such_field"), std::string::npos) << events[0].message;
}

}  // namespace
}  // namespace orbelin::management

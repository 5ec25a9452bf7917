#include "orbelin-tui/app/logs/log_pipeline.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <google/protobuf/text_format.h>
#include <google/protobuf/wrappers.pb.h>
#include <grpc/support/log.h>

#include "logging/logging.hpp"
#include "orbelin-tui/app/logs/log_filter.hpp"

namespace orbelin::app {
namespace {

using integration::LogEntry;

// Each test runs in a process of its own; this still puts the process-wide
// sink and the environment back as they were.
class LogPipeline : public ::testing::Test {
 protected:
  LogPipeline() : previous_sink_(logging::set_sink(nullptr)) {
    if (const char* value = std::getenv(env_name())) saved_env_ = value;
  }
  ~LogPipeline() override {
    logging::set_sink(previous_sink_);
    if (saved_env_) {
      ::setenv(env_name(), saved_env_->c_str(), 1);
    } else {
      ::unsetenv(env_name());
    }
  }

  static const char* env_name() {
    static const std::string name(kLogFilterEnv);
    return name.c_str();
  }

  // Every entry waiting in the channel, as "target: message".
  static std::vector<std::string> drain(runtime::Receiver<LogEntry>& receiver) {
    std::vector<std::string> lines;
    while (auto entry = receiver.try_recv()) {
      const auto& tui = std::get<LogEntry::Tui>(entry->value);
      lines.push_back(tui.target + ": " + tui.message);
    }
    return lines;
  }

 private:
  std::shared_ptr<logging::Sink> previous_sink_;
  std::optional<std::string> saved_env_;
};

TEST_F(LogPipeline, OptionWinsOverTheEnvironment) {
  ::setenv(env_name(), "trace", 1);
  auto [sender, receiver] = runtime::bounded_channel<LogEntry>(integration::kLogChannelCapacity);
  install_log_pipeline("warn", sender);
  logging::info("orbelin_tui::app", "hidden");
  logging::warn("orbelin_tui::app", "shown");
  EXPECT_EQ(drain(receiver), (std::vector<std::string>{"orbelin_tui::app: shown"}));
}

TEST_F(LogPipeline, WithoutOptionTheEnvironmentDecides) {
  ::setenv(env_name(), "debug", 1);
  auto [sender, receiver] = runtime::bounded_channel<LogEntry>(integration::kLogChannelCapacity);
  install_log_pipeline(std::nullopt, sender);
  logging::debug("orbelin_tui::app", "shown");
  logging::debug("nftnl", "hidden");
  logging::info("nftnl", "shown");
  EXPECT_EQ(drain(receiver), (std::vector<std::string>{"orbelin_tui::app: shown", "nftnl: shown"}));
}

// Library output travels its bridge, the filter and the capture layer like
// the program's own events, and never reaches stderr.
TEST_F(LogPipeline, LibraryOutputPassesTheSameFilter) {
  ::unsetenv(env_name());
  auto [sender, receiver] = runtime::bounded_channel<LogEntry>(integration::kLogChannelCapacity);
  install_log_pipeline("trace", sender);

  google::protobuf::StringValue message;
  EXPECT_FALSE(google::protobuf::TextFormat::ParseFromString("no_such_field: 1", &message));
  // gRPC hands over everything from its own threshold up; "grpc" stays at warn.
  gpr_set_log_verbosity(GPR_LOG_SEVERITY_DEBUG);
  gpr_log(GPR_INFO, "chatter");
  gpr_log(GPR_ERROR, "trouble");
  gpr_set_log_verbosity(GPR_LOG_SEVERITY_ERROR);

  const std::vector<std::string> lines = drain(receiver);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].starts_with("protobuf: ")) << lines[0];
  EXPECT_NE(lines[0].find("no_such_field"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1], "grpc: trouble");
}

}  // namespace
}  // namespace orbelin::app

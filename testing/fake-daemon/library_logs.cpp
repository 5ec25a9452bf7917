#include "testing/fake-daemon/library_logs.hpp"

#include <cstdio>       // std::fprintf
#include <deque>        // std::deque
#include <string_view>  // std::string_view
#include <mutex>  // std::mutex, std::lock_guard

#include <google/protobuf/stubs/logging.h>  // google::protobuf::SetLogHandler
#include <grpc/support/log.h>               // gpr_set_log_function

namespace orbelin::testing {
namespace {

constexpr std::size_t kKeptLines = 256;

struct Capture {
  std::mutex mutex;
  std::deque<LibraryLogLine> lines;
};

// The library hooks are plain function pointers without a context argument, so the
// buffer they fill can only be process-wide.
Capture& capture() {
  static Capture* instance = new Capture;  // never destroyed: library threads may log at exit
  return *instance;
}

void keep(const char* library, const char* text) {
  Capture& c = capture();
  std::lock_guard lock(c.mutex);
  if (c.lines.size() == kKeptLines) c.lines.pop_front();
  c.lines.push_back({library, text != nullptr ? text : ""});
}

// The one message worth printing: the last words before the library aborts the process.
void print_fatal(const char* library, const char* file, int line, const char* text) {
  std::fprintf(stderr, "%s fatal: %s:%d: %s\n", library, file, line, text);
}

void on_grpc_log(gpr_log_func_args* args) {
  keep("grpc", args->message);
  // GPR_ASSERT logs this text at ERROR level right before abort().
  if (std::string_view(args->message).starts_with("assertion failed")) {
    print_fatal("grpc", args->file, args->line, args->message);
  }
}

void on_protobuf_log(google::protobuf::LogLevel level, const char* file, int line, const std::string& message) {
  keep("protobuf", message.c_str());
  if (level == google::protobuf::LOGLEVEL_FATAL) print_fatal("protobuf", file, line, message.c_str());
}

}  // namespace

void capture_library_logs() {
  // Protobuf's setter is not safe against concurrent callers.
  static std::mutex install_mutex;
  std::lock_guard lock(install_mutex);
  gpr_set_log_function(on_grpc_log);
  google::protobuf::SetLogHandler(on_protobuf_log);
}

std::vector<LibraryLogLine> captured_library_logs() {
  Capture& c = capture();
  std::lock_guard lock(c.mutex);
  return {c.lines.begin(), c.lines.end()};
}

void clear_captured_library_logs() {
  Capture& c = capture();
  std::lock_guard lock(c.mutex);
  c.lines.clear();
}

}  // namespace orbelin::testing

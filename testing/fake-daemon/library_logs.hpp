// Keeps gRPC's and protobuf's own log output off stderr in test programs.
#pragma once

#include <string>  // std::string
#include <vector>  // std::vector

namespace orbelin::testing {

struct LibraryLogLine {
  std::string library;  // "grpc" or "protobuf"
  std::string text;     // the library's message, unchanged
};

/// Routes gRPC's (gpr_set_log_function) and protobuf's (SetLogHandler) log output into a
/// process-wide buffer holding the newest 256 lines. Both hooks are process-wide: whoever
/// installs a hook last wins. Safe to call from any thread, any number of times. Only a
/// library's last words before it aborts the process still reach stderr.
void capture_library_logs();

/// A copy of the captured lines, oldest first.
[[nodiscard]] std::vector<LibraryLogLine> captured_library_logs();

void clear_captured_library_logs();

}  // namespace orbelin::testing

/*
 * Routes the log output of gRPC and protobuf into the program's own logging. Each library's
 * severity is mapped to a Level. A message whose level is not enabled for that library's target is
 * dropped early; any other is logged with its source file and line as fields.
 * install_library_log_bridges registers both handlers once per process, however often it is
 * called.
 */
#include "orbelin/management/library_logs.hpp"

#include <mutex>
#include <string>
#include <vector>

#include <google/protobuf/stubs/logging.h>
#include <grpc/support/log.h>

#include "logging/logging.hpp"

namespace orbelin::management {

namespace {

using logging::Level;

std::vector<logging::Field> source_fields(const char* file, int line) {
  return {{"file", file != nullptr ? file : ""}, {"line", std::to_string(line)}};
}

Level grpc_level(gpr_log_severity severity) {
  switch (severity) {
    case GPR_LOG_SEVERITY_DEBUG: return Level::Debug;
    case GPR_LOG_SEVERITY_INFO: return Level::Info;
    case GPR_LOG_SEVERITY_ERROR: return Level::Error;
  }
  // Any severity outside the three listed ones is treated as Error.
  return Level::Error;
}

void on_grpc_log(gpr_log_func_args* args) {
  const Level level = grpc_level(args->severity);
  // Checking first avoids building the field vector for a message that would be dropped anyway.
  if (!logging::enabled(level, kGrpcLogTarget)) return;
  logging::log(level, kGrpcLogTarget, args->message != nullptr ? args->message : "",
               source_fields(args->file, args->line));
}

Level protobuf_level(google::protobuf::LogLevel level) {
  switch (level) {
    case google::protobuf::LOGLEVEL_INFO: return Level::Info;
    case google::protobuf::LOGLEVEL_WARNING: return Level::Warn;
    case google::protobuf::LOGLEVEL_ERROR:
    // FATAL has no level of its own here and is logged as Error, like ERROR.
    case google::protobuf::LOGLEVEL_FATAL: return Level::Error;
  }
  return Level::Error;
}

void on_protobuf_log(google::protobuf::LogLevel level, const char* file, int line, const std::string& message) {
  const Level ours = protobuf_level(level);
  if (!logging::enabled(ours, kProtobufLogTarget)) return;
  logging::log(ours, kProtobufLogTarget, message, source_fields(file, line));
}

}  // namespace

void install_library_log_bridges() {
  static std::once_flag installed;
  // call_once keeps repeated or concurrent calls from registering the handlers more than once.
  std::call_once(installed, [] {
    // Replacing gRPC's log function takes its stderr writer out of the way for
    // good: the verbosity and trace settings only decide what reaches us.
    gpr_set_log_function(on_grpc_log);
    google::protobuf::SetLogHandler(on_protobuf_log);
  });
}

}  // namespace orbelin::management

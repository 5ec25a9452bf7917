#pragma once

namespace orbelin::management {

// The environment variable through which gRPC picks its polling engine.
inline constexpr const char* kGrpcPollStrategyVariable = "GRPC_POLL_STRATEGY";

// Makes gRPC poll each call's own descriptors ("poll") unless the environment already
// names an engine. Under the default engine one thread polls for every channel, so each
// line on the log stream would wake the event listener's thread too and hand the data
// over to the log listener's. Changes the environment: call it before any thread exists
// and before gRPC is first used.
void choose_grpc_polling() noexcept;

}  // namespace orbelin::management

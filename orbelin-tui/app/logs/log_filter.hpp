// The program's log filter: the user's filter text (or "info") plus fixed
// directives that keep library targets quiet whatever the user asked for.
#pragma once

#include <array>        // std::array
#include <optional>     // std::optional
#include <string>       // std::string
#include <string_view>  // std::string_view

#include "logging/filter.hpp"

namespace orbelin::app {

/// The environment variable read for a filter text when --log-level is absent.
inline constexpr std::string_view kLogFilterEnv = "ORBELIN_LOG";

/// Library targets kept at error. gRPC's failure tracers restate, for every
/// call, failures the program reports itself.
inline constexpr std::array<std::string_view, 2> kErrorSilencedTargets = {
    "grpc::op_failure",
    "grpc::call_error",
};

/// Library targets kept at warn: the gRPC and protobuf log bridges, and gRPC's
/// tracers by their own names below "grpc". The bridge logs all of gRPC under
/// "grpc"; naming the tracers keeps a user's "grpc::http=trace" from turning
/// one on should gRPC's output ever be split by tracer.
inline constexpr std::array<std::string_view, 25> kWarnSilencedTargets = {
    "grpc",
    "protobuf",
    "grpc::api",
    "grpc::bdp_estimator",
    "grpc::cares_resolver",
    "grpc::channel",
    "grpc::channel_stack",
    "grpc::client_channel_call",
    "grpc::compression",
    "grpc::connectivity_state",
    "grpc::dns_resolver",
    "grpc::executor",
    "grpc::flowctl",
    "grpc::handshaker",
    "grpc::http",
    "grpc::http_keepalive",
    "grpc::http1",
    "grpc::pick_first",
    "grpc::polling",
    "grpc::resource_quota",
    "grpc::retry",
    "grpc::round_robin",
    "grpc::subchannel",
    "grpc::tcp",
    "grpc::timer",
};

/// The provider's own libraries: kept one level quieter than the most verbose
/// level the rest of the filter enables.
inline constexpr std::array<std::string_view, 3> kInHouseTargets = {"nftnl", "udp_over_tcp", "quenvik"};

/// The next quieter level: trace → debug → info → warn → error → off → off.
[[nodiscard]] logging::LevelFilter one_level_quieter(logging::LevelFilter level) noexcept;

/// The program's filter. The base is `log_level` when given, else
/// `env_value` (raw bytes of the environment variable; nullopt when unset)
/// when it is valid UTF-8; a text that does not parse, or none, gives "info",
/// silently. Then the error list, the warn list and the in-house targets are
/// added in that order, so they replace whatever the base said of them.
[[nodiscard]] logging::Filter build_log_filter(std::optional<std::string_view> log_level,
                                               std::optional<std::string_view> env_value);

/// The bytes of `kLogFilterEnv`, unchanged; nullopt when it is unset.
[[nodiscard]] std::optional<std::string> log_filter_env();

}  // namespace orbelin::app

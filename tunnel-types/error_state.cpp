/*
 * Turns tunnel error-state values into two kinds of text: display gives the sentence a user reads,
 * and debug gives a structured form named after each variant alternative. Both follow the same
 * nesting. ErrorState holds an ErrorStateCause, whose SetFirewallPolicyError and
 * TunnelParameterError alternatives hold a FirewallPolicyError or a TunnelParameterError, and each
 * level's function calls the one for the level below. Each variant is handled by std::visit over
 * an Overloaded set of lambdas, one per alternative.
 */
#include "tunnel-types/error_state.hpp"

#include <fmt/format.h>  // fmt::format

#include "types/debug_text.hpp"
#include "types/overloaded.hpp"

namespace orbelin::tunnel {
namespace {

using types::Overloaded;
using Parameter = TunnelParameterError;
using Cause = ErrorStateCause;

}  // namespace

// FirewallPolicyError has only Generic, so the argument is not inspected and one fixed sentence is
// returned.
std::string_view display(FirewallPolicyError) noexcept { return "Failed to set firewall policy"; }

std::string_view debug(FirewallPolicyError) noexcept { return "Generic"; }

std::string display(const TunnelParameterError& error) {
  // std::visit needs a single return type from every handler; the explicit -> std::string keeps
  // the string-literal branches from deducing const char*. A new variant alternative needs its own
  // lambda here.
  return std::visit(Overloaded{
                        [](Parameter::NoMatchingRelayEntry) -> std::string {
                          return "Failure to select a matching entry tunnel relay";
                        },
                        [](Parameter::NoMatchingRelayExit) -> std::string {
                          return "Failure to select a matching exit tunnel relay";
                        },
                        [](Parameter::NoMatchingRelay) -> std::string {
                          return "Failure to select a matching tunnel relay";
                        },
                        [](Parameter::NoMatchingBridgeRelay) -> std::string {
                          return "Failure to select a matching bridge relay";
                        },
                        [](Parameter::CustomTunnelHostResolutionError) -> std::string {
                          return "Can't resolve hostname for custom tunnel host";
                        },
                        [](Parameter::IpVersionUnavailable unavailable) -> std::string {
                          return fmt::format("The requested IP version ({}) is not available",
                                             display(unavailable.family));
                        },
                    },
                    error.value);
}

// Each alternative is named as spelled in the type; only IpVersionUnavailable adds a field, its
// family's variant name.
std::string debug(const TunnelParameterError& error) {
  return std::visit(
      Overloaded{
          [](Parameter::NoMatchingRelayEntry) -> std::string { return "NoMatchingRelayEntry"; },
          [](Parameter::NoMatchingRelayExit) -> std::string { return "NoMatchingRelayExit"; },
          [](Parameter::NoMatchingRelay) -> std::string { return "NoMatchingRelay"; },
          [](Parameter::NoMatchingBridgeRelay) -> std::string { return "NoMatchingBridgeRelay"; },
          [](Parameter::CustomTunnelHostResolutionError) -> std::string {
            return "CustomTunnelHostResolutionError";
          },
          [](Parameter::IpVersionUnavailable unavailable) {
            return types::DebugStruct("IpVersionUnavailable")
                .field("family", debug(unavailable.family))
                .finish();
          },
      },
      error.value);
}

std::string display(const ErrorStateCause& cause) {
  return std::visit(
      Overloaded{
          [](const Cause::AuthFailed& auth) {
            // An absent reason still yields a full sentence ending in "No reason provided"; a
            // present reason is inserted as it is.
            return fmt::format("Authentication with remote server failed: {}",
                               auth.reason ? *auth.reason : "No reason provided");
          },
          [](Cause::Ipv6Unavailable) -> std::string {
            return "Failed to configure IPv6 because it's disabled in the platform";
          },
          [](Cause::SetFirewallPolicyError policy) -> std::string {
            // display(FirewallPolicyError) returns a string_view, which is copied into a
            // std::string so this lambda's return type matches the others.
            return std::string(display(policy.error));
          },
          [](Cause::SetDnsError) -> std::string { return "Failed to set system DNS server"; },
          [](Cause::StartTunnelError) -> std::string {
            return "Failed to start connection to remote server";
          },
          [](const Cause::TunnelParameterError& parameter) {
            // Nests the parameter error's own sentence after a prefix, e.g. NoMatchingRelay gives
            // "Failure to generate tunnel parameters: Failure to select a matching tunnel relay".
            return fmt::format("Failure to generate tunnel parameters: {}",
                               display(parameter.error));
          },
          [](Cause::IsOffline) -> std::string {
            return "This device is offline, no tunnels can be established";
          },
      },
      cause.value);
}

// Alternatives with a payload become a tuple form around the inner value's debug text;
// payload-free ones print only their name.
std::string debug(const ErrorStateCause& cause) {
  return std::visit(Overloaded{
                        [](const Cause::AuthFailed& auth) {
                          // The optional reason goes through debug_optional, which quotes the text
                          // when it is present.
                          return types::debug_tuple(
                              "AuthFailed",
                              types::debug_optional(auth.reason, types::debug_quoted));
                        },
                        [](Cause::Ipv6Unavailable) -> std::string { return "Ipv6Unavailable"; },
                        [](Cause::SetFirewallPolicyError policy) {
                          return types::debug_tuple("SetFirewallPolicyError", debug(policy.error));
                        },
                        [](Cause::SetDnsError) -> std::string { return "SetDnsError"; },
                        [](Cause::StartTunnelError) -> std::string { return "StartTunnelError"; },
                        [](const Cause::TunnelParameterError& parameter) {
                          return types::debug_tuple("TunnelParameterError", debug(parameter.error));
                        },
                        [](Cause::IsOffline) -> std::string { return "IsOffline"; },
                    },
                    cause.value);
}

// block_failure is kept separate from cause and records whether blocking traffic also failed; both
// are printed as fields.
std::string debug(const ErrorState& state) {
  return types::DebugStruct("ErrorState")
      .field("cause", debug(state.cause))
      .field("block_failure", types::debug_optional(state.block_failure,
                                                    [](FirewallPolicyError error) {
                                                      // debug is overloaded in this namespace, so the
                                                      // lambda selects the FirewallPolicyError overload
                                                      // and turns its string_view into a std::string.
                                                      return std::string(debug(error));
                                                    }))
      .finish();
}

}  // namespace orbelin::tunnel

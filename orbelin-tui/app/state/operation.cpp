/*
 * Maps each operation id to the label its failure notification names and to the event that
 * finishes a successful call, through one table searched in order; ids without a row get no label
 * and finish at once. OperationStatus reports whether an operation is running and which one.
 * describe_failure builds the posted text from a label and a call error, taking a fixed sentence
 * for known daemon errors, otherwise the daemon's error chain or a validation text as details.
 */
#include "orbelin-tui/app/state/operation.hpp"

#include <algorithm>  // std::find_if
#include <array>      // std::array
#include <vector>     // std::vector

#include <fmt/format.h>
#include <fmt/ranges.h>  // fmt::join

#include "orbelin/management/error_link.hpp"
#include "orbelin/management/management_error.hpp"

namespace orbelin::app {
namespace {

using Kind = management::ManagementErrorKind;

// Binds an id to its failure label and its completion kind.
struct OperationInfo {
  OperationId id;
  std::string_view label;  // empty: no failure notification
  Completion completion;
};

// Ids 16, 40 and 41 have no row, so find returns null for them and for any value past 46. Several
// ids share a label, such as both relay selections giving "select relay". The four rows with an
// empty label (14, 15, 38, 44) post no failure notification.
constexpr std::array kOperations = {
    OperationInfo{OperationId::Connect, "connect", Completion::Tunnel},
    OperationInfo{OperationId::Disconnect, kConfirmActionLabel, Completion::Tunnel},
    OperationInfo{OperationId::Reconnect, "reconnect", Completion::Tunnel},
    OperationInfo{OperationId::Login, "login", Completion::Device},
    OperationInfo{OperationId::Logout, kConfirmActionLabel, Completion::Device},
    OperationInfo{OperationId::SelectExitRelay, "select relay", Completion::Settings},
    OperationInfo{OperationId::SelectExitCountry, "select country", Completion::Settings},
    OperationInfo{OperationId::SelectExitCity, "select city", Completion::Settings},
    OperationInfo{OperationId::SelectEntryRelay, "select relay", Completion::Settings},
    OperationInfo{OperationId::SelectEntryCountry, "select country", Completion::Settings},
    OperationInfo{OperationId::SelectEntryCity, "select city", Completion::Settings},
    OperationInfo{OperationId::ApplyRecent, "apply recent", Completion::Settings},
    OperationInfo{OperationId::MultihopToggle, "multihop toggle", Completion::Settings},
    OperationInfo{OperationId::DeviceIpVersion, "device IP version", Completion::Settings},
    OperationInfo{OperationId::InitialResync, "", Completion::AtOnce},
    OperationInfo{OperationId::VoucherRefresh, "", Completion::AtOnce},
    OperationInfo{OperationId::LanToggle, "LAN toggle", Completion::Settings},
    OperationInfo{OperationId::AutoConnectToggle, "auto-connect toggle", Completion::Settings},
    OperationInfo{OperationId::LockdownMode, kConfirmActionLabel, Completion::Settings},
    OperationInfo{OperationId::AntiCensorshipMode, "anti-censorship mode", Completion::Settings},
    OperationInfo{OperationId::AntiCensorshipPort, "port update", Completion::Settings},
    OperationInfo{OperationId::ListDevices, "list devices", Completion::AtOnce},
    OperationInfo{OperationId::RemoveDevice, "remove device", Completion::AtOnce},
    OperationInfo{OperationId::RedeemVoucher, "redeem voucher", Completion::AtOnce},
    OperationInfo{OperationId::QuantumResistantToggle, "quantum-resistant toggle", Completion::Settings},
    OperationInfo{OperationId::Ipv6Toggle, "IPv6 toggle", Completion::Settings},
    OperationInfo{OperationId::MtuUpdate, "MTU update", Completion::Settings},
    OperationInfo{OperationId::ZemraToggle, "ZEMRA toggle", Completion::Settings},
    OperationInfo{OperationId::ZemraDirectOnlyToggle, "ZEMRA Direct only toggle", Completion::Settings},
    OperationInfo{OperationId::DnsContentBlockerToggle, "DNS content blocker toggle", Completion::Settings},
    OperationInfo{OperationId::CustomDnsToggle, "custom DNS toggle", Completion::Settings},
    OperationInfo{OperationId::AddCustomDnsServer, "custom DNS server", Completion::Settings},
    OperationInfo{OperationId::RemoveCustomDnsServer, "remove custom DNS server", Completion::Settings},
    OperationInfo{OperationId::ReplaceCustomDnsServer, "custom DNS server", Completion::Settings},
    OperationInfo{OperationId::RotateWireguardKey, kConfirmActionLabel, Completion::AtOnce},
    OperationInfo{OperationId::ToggleApiAccessMethod, "toggle API access method", Completion::Settings},
    OperationInfo{OperationId::SetActiveApiAccessMethod, "set active API access method", Completion::AtOnce},
    OperationInfo{OperationId::FetchCurrentApiAccessMethod, "", Completion::AtOnce},
    OperationInfo{OperationId::SplitTunnelToggle, "split-tunnel toggle", Completion::AtOnce},
    OperationInfo{OperationId::AddSplitTunnelProcess, "add split-tunnel PID", Completion::AtOnce},
    OperationInfo{OperationId::RemoveSplitTunnelProcess, "remove split-tunnel PID", Completion::AtOnce},
    OperationInfo{OperationId::FetchSplitTunnelProcesses, "", Completion::AtOnce},
    OperationInfo{OperationId::SetRelayOverride, "set relay override", Completion::Settings},
    OperationInfo{OperationId::ClearAllRelayOverrides, kConfirmActionLabel, Completion::Settings},
};

// Searches the table row by row; each id has at most one row, so the first match is the only one,
// and an id with no row gives null.
const OperationInfo* find(OperationId id) noexcept {
  const auto* found =
      std::find_if(kOperations.begin(), kOperations.end(), [id](const OperationInfo& info) { return info.id == id; });
  return found == kOperations.end() ? nullptr : found;
}

// The daemon errors the user can act on get a sentence of their own.
std::optional<std::string_view> known_failure_sentence(Kind kind) noexcept {
  // Only these seven kinds skip the generic text; any other kind falls to the default and gets the
  // label and the error chain.
  switch (kind) {
    case Kind::InvalidVoucher: return "Voucher code is not valid.";
    case Kind::UsedVoucher: return "Voucher code has already been redeemed.";
    case Kind::TooManyDevices: return "Account has the maximum number of devices. Revoke one before logging in.";
    case Kind::AlreadyLoggedIn: return "Already logged in. Log out first to switch accounts.";
    case Kind::InvalidAccount: return "Account number not recognized by Orbelin.";
    case Kind::DeviceNotFound: return "This device has been removed from the account. Log in again.";
    case Kind::NoLocationData: return "Location data is unavailable from the daemon.";
    default: return std::nullopt;
  }
}

}  // namespace

// Gives no label both for ids without a row and for rows with an empty label, so callers test only
// the optional.
std::optional<std::string_view> failure_label(OperationId id) noexcept {
  const OperationInfo* info = find(id);
  if (info == nullptr || info->label.empty()) return std::nullopt;
  return info->label;
}

// An id without a row falls back to AtOnce, like the rows that await no event.
Completion completion(OperationId id) noexcept {
  const OperationInfo* info = find(id);
  return info == nullptr ? Completion::AtOnce : info->completion;
}

// Succeeded and Failed also hold an id, but only the Running alternative counts as a running
// operation.
std::optional<OperationId> OperationStatus::running() const noexcept {
  if (const auto* running = std::get_if<Running>(&value)) return running->id;
  return std::nullopt;
}

// When nothing runs, the empty optional equals none of the three ids, so the result is false.
bool OperationStatus::tunnel_change_running() const noexcept {
  const std::optional<OperationId> id = running();
  return id == OperationId::Connect || id == OperationId::Disconnect || id == OperationId::Reconnect;
}

// Checks in order: a daemon error of a known kind returns its sentence alone, without the label;
// any other daemon error gives its chain as details; a validation error gives its text. If the
// error is neither, details stays empty and the text ends with "Details: ".
std::string describe_failure(std::string_view label, const integration::CallError& error) {
  std::string details;
  if (const management::ManagementError* rpc = error.rpc_error()) {
    if (const auto sentence = known_failure_sentence(rpc->kind())) return std::string(*sentence);
    // Each element of error_chain is joined with ": ", so a daemon error caused by a status reads
    // as the error's own text, then ": ", then the status text.
    details = fmt::format("{}", fmt::join(management::error_chain(*rpc), ": "));
  } else if (const std::string* text = error.validation_text()) {
    details = *text;
  }
  // Example: label "LAN toggle" with validation text "x" gives "Could not LAN toggle. Check
  // Orbelin daemon/login state and try again. Details: x".
  return fmt::format("Could not {}. Check Orbelin daemon/login state and try again. Details: {}", label, details);
}

}  // namespace orbelin::app

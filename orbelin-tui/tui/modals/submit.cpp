/*
 * Turns an open modal's input into a daemon call. submit_modal visits the modal's variant and
 * hands the held alternative to its own submit overload, which first runs the matching check_*
 * function; rejected input only posts the rejection's text, while accepted input runs a tracked
 * operation through app::run_operation, app::run_on_daemon_settings or the App itself and posts
 * any failure. Each overload returns whether the modal stays open, and submit_open_modal uses that
 * answer to put the taken modal back into its slot or leave the slot empty.
 */
#include "orbelin-tui/tui/modals/submit.hpp"

#include <expected>  // std::expected, std::unexpected
#include <optional>  // std::optional
#include <utility>   // std::move

#include <fmt/format.h>

#include "orbelin-tui/app/state/app.hpp"
#include "orbelin-tui/app/state/tracked_operation.hpp"
#include "orbelin-tui/integration/rpc.hpp"
#include "orbelin-tui/tui/dates/local_dates.hpp"
#include "orbelin-tui/tui/modals/validation.hpp"
#include "types/local_offset.hpp"

namespace orbelin::tui::modals {
namespace {

using app::App;
using app::OperationId;
using integration::CallError;
using integration::RpcClient;
using Outcome = std::expected<void, CallError>;

// The bool each submit overload returns: true puts the modal back into its slot, false leaves the
// slot empty.
constexpr bool kStaysOpen = true;
constexpr bool kCloses = false;
// Used by voucher_accepted_text to turn seconds into whole days by integer division.
constexpr std::uint64_t kSecondsPerDay = 86'400;

// Falls back to an empty label when failure_label has none for the id, so describe_failure always
// receives a string.
std::string_view label_of(OperationId id) { return app::failure_label(id).value_or(""); }

// Posts the rejection and tells whether this modal stays open after one.
template <class T>
bool reject(const App& app, const std::expected<T, Rejection>& checked, bool stays_open) {
  app.notify(checked.error());
  return stays_open;
}

bool submit(const Modal::Account& modal, App& app, RpcClient& client) {
  const auto number = check_account_number(modal.input);
  // A rejected account number closes the modal, unlike the voucher, DNS, PID and override modals,
  // which stay open so the input can be edited.
  if (!number) return reject(app, number, kCloses);
  // kExpectsLoggedIn leaves a pending device record, so after the call is accepted the operation
  // keeps running until the device reports the logged-in state, as the login test checks.
  const Outcome outcome = app::run_operation(
      app, OperationId::Login, [&] { return client.login_account(*number); },
      app::kExpectsLoggedIn);
  (void)app::notify_failure(app, OperationId::Login, outcome);
  return kCloses;
}

bool submit(const Modal::Port& modal, App& app, RpcClient& client) {
  const auto port = check_port(modal.input);
  if (!port) return reject(app, port, kCloses);
  // An empty inner optional stands for blank input and gives an unconstrained port (any); a number
  // gives only that port. Example: "0443" becomes only(443), " " becomes any.
  const auto constraint = *port ? types::Constraint<std::uint16_t>::only(**port) : types::Constraint<std::uint16_t>{};
  const Outcome outcome = app::run_on_daemon_settings(
      app, client, OperationId::AntiCensorshipPort, [&](types::Settings& settings) {
        // Only modes with a port open this modal; any other mode sends the settings unchanged.
        if (auto* setting = types::port_setting(settings.obfuscation_settings, modal.mode))
          *setting = constraint;
        return client.set_obfuscation_settings(std::move(settings.obfuscation_settings));
      });
  (void)app::notify_failure(app, OperationId::AntiCensorshipPort, outcome);
  return kCloses;
}

bool submit(const Modal::Voucher& modal, App& app, RpcClient& client) {
  const auto code = check_voucher_code(modal.input);
  if (!code) return reject(app, code, kStaysOpen);

  // Marks the redemption running before the call; both failure paths below record their failure
  // under this same id.
  app.begin_operation(OperationId::RedeemVoucher);
  const std::expected<types::VoucherSubmission, CallError> redeemed = client.submit_voucher(*code);
  if (!redeemed) {
    app.record_failure(OperationId::RedeemVoucher, redeemed.error());
    app.notify(app::describe_failure(label_of(OperationId::RedeemVoucher), redeemed.error()));
    return kCloses;
  }
  // The new expiry reaches the account page through a refresh of the device and account.
  const auto refreshed = app::run_operation(app, OperationId::VoucherRefresh, [&]() -> Outcome {
    std::expected<integration::DeviceAndAccount, CallError> device = client.update_device();
    if (!device) return std::unexpected(device.error());
    app.account = app::AccountRecord{std::move(device->account_data), std::move(device->device_state)};
    return {};
  });
  if (!refreshed) {
    // The voucher was redeemed, but what the user sees would be stale: reported as failed.
    app.record_failure(OperationId::RedeemVoucher, refreshed.error());
    app.notify(app::describe_failure(label_of(OperationId::RedeemVoucher), refreshed.error()));
    return kCloses;
  }
  // Set last, so the final status names the redemption and not the refresh that run_operation just
  // ran.
  app.status.value = app::OperationStatus::Succeeded{OperationId::RedeemVoucher};
  // The offset is taken at the new expiry's own instant, so the date and time shown use the zone's
  // rule at that moment rather than at the current one.
  app.notify(voucher_accepted_text(*redeemed, types::utc_offset_at(redeemed->new_expiry.unix_seconds())));
  return kCloses;
}

bool submit(const Modal::CustomDns& modal, App& app, RpcClient& client) {
  const auto address = check_dns_server(modal.input);
  if (!address) return reject(app, address, kStaysOpen);

  // With no edit index this is an add: the address is appended after the existing ones, and a
  // duplicate is not checked for.
  if (!modal.edit_index) {
    const Outcome outcome = app::run_on_daemon_settings(
        app, client, OperationId::AddCustomDnsServer, [&](types::Settings& settings) {
          types::DnsOptions& options = settings.tunnel_options.dns_options;
          options.custom_options.addresses.push_back(*address);
          return client.set_dns_options(std::move(options));
        });
    (void)app::notify_failure(app, OperationId::AddCustomDnsServer, outcome);
    return kCloses;
  }

  const std::size_t index = *modal.edit_index;
  // An edit builds on the held snapshot rather than fetching; with no snapshot, count is 0, so any
  // index fails, e.g. index 0 gives "(have 0)".
  std::optional<types::DnsOptions> options = app.custom_dns_snapshot();
  const std::size_t count = options ? options->custom_options.addresses.size() : 0;
  if (!options || index >= count) {
    // The list changed since the modal opened: a failed operation, not rejected input.
    const CallError error =
        CallError::validation(fmt::format("custom DNS address index {} is out of range (have {})", index, count));
    app.record_failure(OperationId::ReplaceCustomDnsServer, error);
    app.notify(app::describe_failure(label_of(OperationId::ReplaceCustomDnsServer), error));
    return kCloses;
  }
  // Replaces in place, so the order and length of the list stay the same.
  options->custom_options.addresses[index] = *address;
  // The options are already built, so this sends them directly through run_operation instead of
  // run_on_daemon_settings.
  const Outcome outcome = app::run_operation(app, OperationId::ReplaceCustomDnsServer,
                                             [&] { return client.set_dns_options(*options); });
  (void)app::notify_failure(app, OperationId::ReplaceCustomDnsServer, outcome);
  return kCloses;
}

bool submit(const Modal::SplitTunnelPid& modal, App& app, RpcClient& client) {
  const auto pid = check_pid(modal.input);
  if (!pid) return reject(app, pid, kStaysOpen);
  // The add and the fetch of the list share one operation: a failed add returns before the fetch,
  // and a failed fetch makes the whole operation fail even though the PID was already added.
  const Outcome outcome =
      app::run_operation(app, OperationId::AddSplitTunnelProcess, [&]() -> Outcome {
        if (auto added = client.add_split_tunnel_process(*pid); !added) return added;
        return app.fetch_split_tunnel_pids(client);
      });
  (void)app::notify_failure(app, OperationId::AddSplitTunnelProcess, outcome);
  return kCloses;
}

bool submit(const RelayOverrideModal& modal, App& app, RpcClient& client) {
  auto relay_override = check_relay_override(modal);
  if (!relay_override) return reject(app, relay_override, kStaysOpen);
  // set_relay_override runs the tracked operation itself; only the failure notice is posted here.
  const Outcome outcome = app.set_relay_override(client, std::move(*relay_override));
  (void)app::notify_failure(app, OperationId::SetRelayOverride, outcome);
  return kCloses;
}

}  // namespace

bool submit_modal(Modal& modal, App& app, RpcClient& client) {
  // Overload resolution picks the submit for whichever alternative `modal.value` holds, so a new
  // alternative without its own submit fails to compile.
  return std::visit([&](const auto& open) { return submit(open, app, client); }, modal.value);
}

std::string voucher_accepted_text(const types::VoucherSubmission& submission, std::int32_t utc_offset_seconds) {
  // Integer division drops part days: 3'000'000 seconds gives 34 days, and 86'399 gives 0.
  return fmt::format("Voucher accepted - added {} days. New expiry: {}", submission.seconds_added / kSecondsPerDay,
                     format_date_time(submission.new_expiry, utc_offset_seconds));
}

}  // namespace orbelin::tui::modals

namespace orbelin::tui {

void submit_open_modal(ModalSlot& slot, app::App& app, integration::RpcClient& client) {
  // The slot is emptied before the submission runs and is refilled only when it reports staying
  // open; the overloads take the modal by const reference, so it comes back as it was.
  if (!slot) return;
  Modal taken = std::move(*slot);
  slot.reset();
  if (modals::submit_modal(taken, app, client)) slot = std::move(taken);
}

}  // namespace orbelin::tui

#include "orbelin-tui/tui/modals/submit.hpp"

#include <expected>  // std::expected, std::unexpected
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

constexpr bool kStaysOpen = true;
constexpr bool kCloses = false;
constexpr std::uint64_t kSecondsPerDay = 86'400;

std::string_view label_of(OperationId id) { return app::failure_label(id).value_or(""); }

// Posts the rejection and tells whether this modal stays open after one.
template <class T>
bool reject(const App& app, const std::expected<T, Rejection>& checked, bool stays_open) {
  app.notify(checked.error());
  return stays_open;
}

void notify_failure(const App& app, OperationId id, const Outcome& outcome) {
  (void)app::notify_failure(app, label_of(id), outcome);
}

// Settings changes are built on what the daemon holds: the settings in App, else fetched
// now. Building them from defaults would overwrite the daemon's other values.
template <class Project>
auto from_current_settings(const App& app, RpcClient& client, Project project)
    -> std::expected<std::invoke_result_t<Project, const types::Settings&>, CallError> {
  if (app.settings) return project(*app.settings);
  const std::expected<types::Settings, CallError> fetched = client.get_settings();
  if (!fetched) return std::unexpected(fetched.error());
  return project(*fetched);
}

void set_mode_port(types::ObfuscationSettings& settings, types::SelectedObfuscation mode,
                   types::Constraint<std::uint16_t> port) {
  switch (mode) {
    case types::SelectedObfuscation::WireguardPort: settings.wireguard_port = port; return;
    case types::SelectedObfuscation::Udp2Tcp: settings.udp2tcp = port; return;
    case types::SelectedObfuscation::Shadowsocks: settings.shadowsocks = port; return;
    case types::SelectedObfuscation::Lwo: settings.lwo = port; return;
    default: return;  // the other modes have no port to edit
  }
}

bool submit(const Modal::Account& modal, App& app, RpcClient& client) {
  const auto number = check_account_number(modal.input);
  if (!number) return reject(app, number, kCloses);
  const Outcome outcome = app::run_confirmed(app, OperationId::Login, app::PendingKind::Device, app::kExpectsLoggedIn,
                                             [&] { return client.login_account(*number); });
  notify_failure(app, OperationId::Login, outcome);
  return kCloses;
}

bool submit(const Modal::Port& modal, App& app, RpcClient& client) {
  const auto port = check_port(modal.input);
  if (!port) return reject(app, port, kCloses);
  const auto constraint = *port ? types::Constraint<std::uint16_t>::only(**port) : types::Constraint<std::uint16_t>{};
  const Outcome outcome = app::run_confirmed(
      app, OperationId::AntiCensorshipPort, app::PendingKind::Settings, 0, [&]() -> Outcome {
        auto obfuscation = from_current_settings(
            app, client, [](const types::Settings& settings) { return settings.obfuscation_settings; });
        if (!obfuscation) return std::unexpected(obfuscation.error());
        set_mode_port(*obfuscation, modal.mode, constraint);
        return client.set_obfuscation_settings(std::move(*obfuscation));
      });
  notify_failure(app, OperationId::AntiCensorshipPort, outcome);
  return kCloses;
}

bool submit(const Modal::Voucher& modal, App& app, RpcClient& client) {
  const auto code = check_voucher_code(modal.input);
  if (!code) return reject(app, code, kStaysOpen);

  app.begin_operation(OperationId::RedeemVoucher);
  const std::expected<types::VoucherSubmission, CallError> redeemed = client.submit_voucher(*code);
  if (!redeemed) {
    app.record_failure(OperationId::RedeemVoucher, redeemed.error());
    app.notify(app::describe_failure(label_of(OperationId::RedeemVoucher), redeemed.error()));
    return kCloses;
  }
  // The new expiry reaches the account page through a refresh of the device and account.
  const auto refreshed = app::run_at_once(app, OperationId::VoucherRefresh, [&]() -> Outcome {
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
  app.status.value = app::OperationStatus::Succeeded{OperationId::RedeemVoucher};
  app.notify(voucher_accepted_text(*redeemed, types::utc_offset_at(redeemed->new_expiry.unix_seconds())));
  return kCloses;
}

bool submit(const Modal::CustomDns& modal, App& app, RpcClient& client) {
  const auto address = check_dns_server(modal.input);
  if (!address) return reject(app, address, kStaysOpen);

  const auto dns_options = [](const types::Settings& settings) { return settings.tunnel_options.dns_options; };
  if (!modal.edit_index) {
    const Outcome outcome = app::run_confirmed(
        app, OperationId::AddCustomDnsServer, app::PendingKind::Settings, 0, [&]() -> Outcome {
          auto options = from_current_settings(app, client, dns_options);
          if (!options) return std::unexpected(options.error());
          options->custom_options.addresses.push_back(*address);
          return client.set_dns_options(std::move(*options));
        });
    notify_failure(app, OperationId::AddCustomDnsServer, outcome);
    return kCloses;
  }

  const std::size_t index = *modal.edit_index;
  const std::size_t count = app.settings ? app.settings->tunnel_options.dns_options.custom_options.addresses.size() : 0;
  if (index >= count) {
    // The list changed since the modal opened: a failed operation, not rejected input.
    const CallError error =
        CallError::validation(fmt::format("custom DNS address index {} is out of range (have {})", index, count));
    app.record_failure(OperationId::ReplaceCustomDnsServer, error);
    app.notify(app::describe_failure(label_of(OperationId::ReplaceCustomDnsServer), error));
    return kCloses;
  }
  types::DnsOptions options = app.custom_dns_snapshot();
  options.custom_options.addresses[index] = *address;
  const Outcome outcome =
      app::run_confirmed(app, OperationId::ReplaceCustomDnsServer, app::PendingKind::Settings, 0,
                         [&] { return client.set_dns_options(options); });
  notify_failure(app, OperationId::ReplaceCustomDnsServer, outcome);
  return kCloses;
}

bool submit(const Modal::SplitTunnelPid& modal, App& app, RpcClient& client) {
  const auto pid = check_pid(modal.input);
  if (!pid) return reject(app, pid, kStaysOpen);
  const Outcome outcome = app::run_at_once(app, OperationId::AddSplitTunnelProcess, [&]() -> Outcome {
    if (auto added = client.add_split_tunnel_process(*pid); !added) return added;
    auto processes = client.get_split_tunnel_processes();
    if (!processes) return std::unexpected(processes.error());
    app.split_tunnel_pids = std::move(*processes);
    return {};
  });
  notify_failure(app, OperationId::AddSplitTunnelProcess, outcome);
  return kCloses;
}

bool submit(const RelayOverrideModal& modal, App& app, RpcClient& client) {
  auto relay_override = check_relay_override(modal);
  if (!relay_override) return reject(app, relay_override, kStaysOpen);
  const Outcome outcome = app.set_relay_override(client, std::move(*relay_override));
  notify_failure(app, OperationId::SetRelayOverride, outcome);
  return kCloses;
}

}  // namespace

bool submit_modal(Modal& modal, App& app, RpcClient& client) {
  return std::visit([&](const auto& open) { return submit(open, app, client); }, modal.value);
}

std::string voucher_accepted_text(const types::VoucherSubmission& submission, std::int32_t utc_offset_seconds) {
  return fmt::format("Voucher accepted - added {} days. New expiry: {}", submission.seconds_added / kSecondsPerDay,
                     format_date_time(submission.new_expiry, utc_offset_seconds));
}

}  // namespace orbelin::tui::modals

namespace orbelin::tui {

void submit_open_modal(ModalSlot& slot, app::App& app, integration::RpcClient& client) {
  if (!slot) return;
  Modal taken = std::move(*slot);
  slot.reset();
  if (modals::submit_modal(taken, app, client)) slot = std::move(taken);
}

}  // namespace orbelin::tui

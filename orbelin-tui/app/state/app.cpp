/*
 * Implements App's page stack, tab switching, MTU-entry check, notifications and daemon calls.
 * Each page stack entry saves the focus it was entered from, and current_page reads the newest
 * entry or the root page. resync loads the daemon state call by call and stops at the first error.
 * The operation methods each hand one call to run_operation, which sets status and pending.
 * daemon_settings and custom_dns_snapshot build only on held or fetched settings.
 */
#include "orbelin-tui/app/state/app.hpp"

#include <chrono>   // std::chrono::steady_clock
#include <utility>  // std::move

#include "logging/logging.hpp"
#include "orbelin-tui/app/focus/action_ranges.hpp"
#include "orbelin-tui/app/state/tracked_operation.hpp"
#include "orbelin-tui/integration/lwo_flag.hpp"

namespace orbelin::app {
namespace {

constexpr std::string_view kLogTarget = "orbelin_tui::app";

}  // namespace

// Creates the notification channel with wake_up, so sends can notify it, and passes both ends to
// the private constructor.
App::App(std::shared_ptr<runtime::WakeUp> wake_up)
    : App(wake_up, runtime::unbounded_channel<std::string>(wake_up)) {}

App::App(std::shared_ptr<runtime::WakeUp> wake_up,
         std::pair<runtime::UnboundedSender<std::string>, runtime::Receiver<std::string>> channel)
    : globe_camera(tui::globe::initial_camera(std::chrono::steady_clock::now())),
      wake(std::move(wake_up)),
      notify_sender(std::move(channel.first)),
      notify_receiver(std::move(channel.second)) {}

Page App::current_page() const noexcept { return page_stack.empty() ? root_page : page_stack.back().page; }

// Saves the focus as it is now; the focus itself is left alone, so the sub-page starts on the same
// id.
void App::push_page(Page page) { page_stack.push_back(PageStackEntry{focus, page}); }

void App::pop_page() {
  if (page_stack.empty()) return;
  // The saved focus is copied before pop_back, which destroys the entry.
  const std::optional<ActionId> saved = page_stack.back().saved_focus;
  page_stack.pop_back();
  // An entry saved with no focus leaves the current focus as it is instead of clearing it.
  if (saved) focus = saved;
}

void App::switch_tab(Tab tab) {
  // An out-of-range tab returns before the stack is touched, so nothing changes.
  if (tab >= kTabCount) return;
  // Dropping the stack drops every saved focus; the current focus stays.
  page_stack.clear();
  root_page = root_page_of(tab);
}

std::optional<std::uint16_t> App::current_mtu() const noexcept {
  return settings ? settings->tunnel_options.mtu : std::nullopt;
}

bool App::mtu_row_focused() const noexcept {
  return current_page() == Page::Vpn && focus == settings_ids::mtu_field;
}

bool App::mtu_input_changed() const {
  if (!mtu_row_focused()) return false;
  const auto parsed = parse_mtu(mtu_input.mtu_text());
  // A text that does not parse counts as changed. Otherwise the two optionals are compared, so an
  // empty text matches no MTU and, with no settings held, any number differs.
  return !parsed || *parsed != current_mtu();
}

void App::notify(std::string text) const { (void)notify_sender.send(std::move(text)); }

void App::begin_operation(OperationId id) {
  // Pending is reset before status is set, so no record from an earlier operation outlives the
  // start of this one.
  pending = PendingRecord{};
  status.value = OperationStatus::Running{id};
}

void App::record_failure(OperationId id, const integration::CallError& error) {
  status.value = OperationStatus::Failed{error.display(), id};
}

std::expected<void, integration::CallError> App::resync(integration::RpcClient& client) {
  auto loaded_settings = client.get_settings();
  if (!loaded_settings) return std::unexpected(std::move(loaded_settings.error()));
  settings = std::move(*loaded_settings);
  // The daemon's settings tell whether it knows LWO; the pages need that from the first frame.
  daemon_has_lwo = integration::tolerant::daemon_has_lwo();

  auto device = client.update_device();
  if (!device) return std::unexpected(std::move(device.error()));
  // The account record is replaced whole by the reply's account data and device state.
  account = AccountRecord{std::move(device->account_data), std::move(device->device_state)};

  auto version_text = client.get_current_version();
  if (!version_text) return std::unexpected(std::move(version_text.error()));
  logging::info(kLogTarget, "daemon version", {{"daemon_version", *version_text}});
  daemon_version = std::move(*version_text);

  auto version_reply = client.get_version_info();
  if (!version_reply) return std::unexpected(std::move(version_reply.error()));
  version_info = std::move(*version_reply);

  auto tunnel = client.get_tunnel_state();
  if (!tunnel) return std::unexpected(std::move(tunnel.error()));
  tunnel_state = std::move(*tunnel);

  auto rows = client.get_relay_locations();
  if (!rows) return std::unexpected(std::move(rows.error()));
  relay_rows = std::move(*rows);
  return {};
}

std::expected<bool, integration::CallError> App::disconnect(integration::RpcClient& client) {
  // As the tests show, a true answer leaves status Running with a Tunnel record expecting
  // Disconnected; a false answer ends Succeeded at once.
  return run_operation(
      *this, OperationId::Disconnect, [&client] { return client.disconnect_tunnel(); },
      kExpectsDisconnected);
}

std::expected<void, integration::CallError> App::set_relay_override(integration::RpcClient& client,
                                                                   types::RelayOverride relay_override) {
  return run_operation(*this, OperationId::SetRelayOverride,
                       [&] { return client.set_relay_override(relay_override); });
}

std::expected<void, integration::CallError> App::set_ip_version(integration::RpcClient& client,
                                                               types::Constraint<tunnel::IpVersion> ip_version) {
  return run_operation(*this, OperationId::DeviceIpVersion,
                       [&] { return client.set_ip_version(ip_version); });
}

std::expected<void, integration::CallError> App::fetch_split_tunnel_pids(
    integration::RpcClient& client) {
  auto fetched = client.get_split_tunnel_processes();
  if (!fetched) return std::unexpected(std::move(fetched.error()));
  split_tunnel_pids = std::move(*fetched);
  return {};
}

std::expected<void, integration::CallError> App::fetch_current_api_access_method(
    integration::RpcClient& client) {
  auto fetched = client.get_current_api_access_method();
  if (!fetched) return std::unexpected(std::move(fetched.error()));
  current_api_access_method = fetched->id;
  return {};
}

std::optional<types::DnsOptions> App::custom_dns_snapshot() const {
  if (!settings) return std::nullopt;
  return settings->tunnel_options.dns_options;
}

std::expected<types::Settings, integration::CallError> App::daemon_settings(
    integration::RpcClient& client) const {
  // Fetched settings are returned but not stored, so each call made without held settings asks the
  // daemon again.
  if (settings) return *settings;
  return client.get_settings();
}

}  // namespace orbelin::app

// The one application state of the program: what the user interface shows or
// remembers between frames, the page stack, the tracked operation and the
// notification channel.
#pragma once

#include <cstdint>   // std::uint16_t, std::uint32_t, std::int32_t
#include <expected>  // std::expected
#include <memory>    // std::shared_ptr
#include <optional>  // std::optional
#include <string>    // std::string
#include <utility>   // std::pair
#include <vector>    // std::vector

#include "orbelin-tui/app/focus/action_ids.hpp"
#include "orbelin-tui/app/focus/focus_grid.hpp"
#include "orbelin-tui/app/location/location_filter.hpp"
#include "orbelin-tui/app/location/select_location_state.hpp"
#include "orbelin-tui/app/logs_page/kept_log_rows.hpp"
#include "orbelin-tui/app/logs_page/logs_view.hpp"
#include "orbelin-tui/app/settings/mtu_entry.hpp"
#include "orbelin-tui/app/state/log_ring.hpp"
#include "orbelin-tui/app/state/operation.hpp"
#include "orbelin-tui/app/state/page.hpp"
#include "orbelin-tui/integration/rpc.hpp"
#include "orbelin-tui/tui/globe/camera.hpp"
#include "platform/runtime/channel.hpp"
#include "platform/runtime/wake_up.hpp"
#include "tunnel-types/ip_version.hpp"
#include "tunnel-types/tunnel_state.hpp"
#include "types/access_method.hpp"
#include "types/constraint.hpp"
#include "types/device.hpp"
#include "types/relay_override.hpp"
#include "types/relay_rows.hpp"
#include "types/settings.hpp"
#include "types/tunnel_options.hpp"
#include "version/app_version_info.hpp"

namespace orbelin::app {

/// A sub-page entered on top of the root page, with the focus it was entered from.
struct PageStackEntry {
  std::optional<ActionId> saved_focus;
  Page page = Page::Status;

  friend bool operator==(const PageStackEntry&, const PageStackEntry&) = default;
};

/// The account and device as the daemon last reported them.
struct AccountRecord {
  std::optional<types::AccountData> account_data;  ///< only while logged in
  types::DeviceState device_state{types::DeviceState::LoggedOut{}};
};

/// A mouse position: column, row.
using PointerPosition = std::pair<std::uint16_t, std::uint16_t>;

/// Lives from start-up to the end of the program and is used on the main
/// thread only: start-up fills it, then the run loop lends it to drawing,
/// input handling and the action handlers. Never copied.
class App {
 public:
  /// The initial state: Status page, nothing focused, no daemon data, status
  /// Idle, logged out. Creates the notification channel, whose sends notify
  /// `wake` when one is given (the run loop polls it).
  explicit App(std::shared_ptr<runtime::WakeUp> wake = nullptr);

  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // --- pages
  /// The last entered sub-page, or the root page when none is entered.
  [[nodiscard]] Page current_page() const noexcept;
  /// Enters `page`, remembering the current focus; the focus itself stays.
  void push_page(Page page);
  /// Leaves the last entered sub-page and gives back the focus it was entered
  /// from (an entry without one leaves the focus alone). Nothing happens when
  /// no sub-page is entered.
  void pop_page();
  /// Shows tab 0 to 3 from its root page; entered sub-pages and their saved
  /// focuses are dropped. A tab above 3 changes nothing.
  void switch_tab(Tab tab);

  // --- operations and notifications
  /// Posts a notification text for the run loop. Never waits and never fails:
  /// once the run loop is gone the text is dropped.
  void notify(std::string text) const;
  void notify_str(std::string_view text) const { notify(std::string(text)); }
  /// Starts a tracked operation: no pending record, status Running(id).
  void begin_operation(OperationId id);
  /// Status Failed with the error's display text; the pending record stays.
  void record_failure(OperationId id, const integration::CallError& error);

  /// Loads the daemon's state in this order, each result stored before the
  /// next call: settings (with daemon_has_lwo), device and account, daemon
  /// version, version info, tunnel state, relay rows. The first failing call ends it with its
  /// error; what earlier calls stored stays. Touches neither status nor pending.
  [[nodiscard]] std::expected<void, integration::CallError> resync(integration::RpcClient& client);

  /// Operation 1: asks the daemon to disconnect; the daemon's answer or the error.
  [[nodiscard]] std::expected<bool, integration::CallError> disconnect(integration::RpcClient& client);
  /// Operation 45: sets (or, with neither address, removes) a relay's override.
  [[nodiscard]] std::expected<void, integration::CallError> set_relay_override(integration::RpcClient& client,
                                                                              types::RelayOverride relay_override);
  /// Operation 13: sets the IP version of the relay constraints.
  [[nodiscard]] std::expected<void, integration::CallError> set_ip_version(
      integration::RpcClient& client, types::Constraint<tunnel::IpVersion> ip_version);
  /// Fetches the excluded processes into split_tunnel_pids; on failure the list stays.
  [[nodiscard]] std::expected<void, integration::CallError> fetch_split_tunnel_pids(
      integration::RpcClient& client);
  /// Fetches the active access method's id into current_api_access_method; on failure it stays.
  [[nodiscard]] std::expected<void, integration::CallError> fetch_current_api_access_method(
      integration::RpcClient& client);
  /// A copy of the DNS options of the held settings; none while no settings are held, so
  /// that no change is ever built on the defaults, which would overwrite what the daemon stores.
  [[nodiscard]] std::optional<types::DnsOptions> custom_dns_snapshot() const;
  /// What a settings change is built on: a copy of the held settings, or, while none are
  /// held, the daemon's fetched now (its error when that fails). Never the defaults, which
  /// would overwrite what the daemon stores.
  [[nodiscard]] std::expected<types::Settings, integration::CallError> daemon_settings(
      integration::RpcClient& client) const;

  // --- the MTU entry of the VPN page
  /// The MTU the daemon's settings hold; none without settings.
  [[nodiscard]] std::optional<std::uint16_t> current_mtu() const noexcept;
  /// The VPN page is shown with its MTU field focused: keys edit the entry.
  [[nodiscard]] bool mtu_row_focused() const noexcept;
  /// The focused MTU entry reads other than the held MTU (a text that is no
  /// number counts as changed); false while the field is not focused.
  [[nodiscard]] bool mtu_input_changed() const;

  // --- navigation and input
  std::optional<ActionId> focus;
  FocusGrid focus_grid;  ///< focusable items of the last frame
  Page root_page = Page::Status;
  std::vector<PageStackEntry> page_stack;  ///< newest last
  std::optional<PointerPosition> pointer;
  bool quit = false;

  // --- the daemon's state
  std::optional<types::Settings> settings;
  bool daemon_has_lwo = false;
  std::optional<tunnel::TunnelState> tunnel_state;
  std::optional<version::AppVersionInfo> version_info;
  std::optional<std::string> daemon_version;  ///< written by the initial resync only
  std::vector<types::RelayRow> relay_rows;
  AccountRecord account;
  std::optional<std::vector<types::Device>> devices;
  std::optional<std::string> devices_error;
  std::optional<std::vector<std::int32_t>> split_tunnel_pids;
  std::optional<types::AccessMethodId> current_api_access_method;

  // --- page switches
  bool details_shown = false;
  bool account_number_shown = false;
  std::uint32_t zemra_help_page = 0;  ///< 0 or 1
  /// Drawing the VPN page writes it from the settings while the field is not focused.
  SettingsPageState mtu_input;

  // --- location picker
  SelectLocationState select_location;
  LocationFilter location_filter;

  // --- status page
  tui::globe::GlobeCamera globe_camera;  ///< at rest on the whole globe at first

  // --- log page, operations, notifications
  LogRing logs;
  LogsView logs_view;  ///< follows the newest rows at first
  KeptLogRows logs_rows;  ///< the Logs page's entries as drawn by the last frame
  OperationStatus status;
  PendingRecord pending;
  /// Polled by the run loop; notified by notifications (and by whatever else
  /// the run loop is given it for). May be null.
  std::shared_ptr<runtime::WakeUp> wake;
  runtime::UnboundedSender<std::string> notify_sender;
  /// Taken once by the run loop when it starts.
  std::optional<runtime::Receiver<std::string>> notify_receiver;

 private:
  App(std::shared_ptr<runtime::WakeUp> wake,
      std::pair<runtime::UnboundedSender<std::string>, runtime::Receiver<std::string>> channel);
};

}  // namespace orbelin::app

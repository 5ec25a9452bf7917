/*
 * Turns a FakeDaemon into a stateful demo. A shared State holds the scenario; under its mutex,
 * each hooked request runs a handler from a per-method table that changes the scenario, broadcasts
 * events and log lines, and then republishes the fixed replies. The constructor serves the full
 * scenario once and installs one hook per table row. tick() applies queued tunnel states when they
 * fall due and sends periodic events. The destructor removes the hooks. The relay list is served
 * as a reply only at construction; after that it goes out only as a periodic event.
 */
#include "testing/fake-daemon/demo_daemon.hpp"

#include <algorithm>  // std::ranges::find_if, std::ranges::all_of
#include <ctime>      // gmtime_r
#include <mutex>      // std::mutex
#include <set>        // std::set
#include <utility>    // std::move
#include <vector>     // std::vector

#include <fmt/format.h>                    // fmt::format
#include <google/protobuf/wrappers.pb.h>  // google::protobuf::BoolValue, ...

namespace orbelin::testing {
namespace {

using Clock = std::chrono::system_clock;
using namespace std::chrono_literals;

// tick resends the current tunnel state and the relay list as events at these fixed intervals; the
// log interval comes from DemoPace instead.
constexpr auto kTunnelStateEvery = 45s;
constexpr auto kRelayListEvery = 120s;
// Thirty days in seconds, 2,592,000, added to the account expiry for each accepted voucher.
constexpr std::int64_t kVoucherSeconds = 30 * 24 * 3600;
// remember_recent keeps at most this many recents, the newest one included.
constexpr std::size_t kMaxRecents = 8;

// Device event causes as the demo uses them.
constexpr int kCauseLoggedIn = 0;
constexpr int kCauseLoggedOut = 1;
constexpr int kCauseRotatedKey = 4;

// The client only sends what it can encode; a request that still does not decode reads as
// the empty message, which keeps the demo going.
template <class Wrapper>
Wrapper parse(std::string_view bytes) {
  // A failed parse may leave a partly filled message, so Clear resets it to defaults. A handler
  // then sees false for a BoolValue or 0 for an mtu.
  Wrapper message;
  if (!message.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) message.Clear();
  return message;
}

// Connect, disconnect and reconnect answer with this serialized BoolValue.
std::string bool_reply(bool value) {
  google::protobuf::BoolValue message;
  message.set_value(value);
  return message.SerializeAsString();
}

// An account number or a voucher code: 16 digits, the only characters the client's fields take.
bool is_sixteen_digits(std::string_view text) {
  // For example, fifteen digits fail, and so do sixteen characters that include a space.
  return text.size() == 16 && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// Formats the time as UTC "YYYY-MM-DD hh:mm:ss.mmm", where the milliseconds are the remainder
// below a whole second; 1,500 ms past the epoch gives "1970-01-01 00:00:01.500". gmtime_r writes
// into the local tm rather than into shared static storage.
std::string log_time(Clock::time_point now) {
  const auto since_epoch = now.time_since_epoch();
  const std::time_t seconds = static_cast<std::time_t>(std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count());
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:03}", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                     utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
}

// Every reply of the scenario except the relay list, which is large and rarely changes.
void serve_replies_but_relays(FakeDaemon& daemon, const DemoScenario& s) {
  daemon.set_reply(Method::GetSettings, s.settings);
  daemon.set_reply(Method::GetTunnelState, s.tunnel_state);
  daemon.set_reply(Method::GetDevice, s.device_state);
  daemon.set_reply(Method::ListDevices, s.devices);
  daemon.set_reply(Method::GetAccountData, s.account);
  daemon.set_reply(Method::GetCurrentApiAccessMethod, s.current_access_method);
  google::protobuf::StringValue version;
  version.set_value(s.current_version);
  daemon.set_reply(Method::GetCurrentVersion, version);
  daemon.set_reply(Method::GetVersionInfo, s.version_info);
  // Split-tunnel pids are served as a finished stream with status OK, one Int32Value item per pid,
  // rebuilt on each call so additions and removals appear on the next read.
  StreamScript pids{{}, grpc::Status::OK};
  for (std::int32_t pid : s.split_tunnel_pids) {
    google::protobuf::Int32Value item;
    item.set_value(pid);
    pids.items.push_back(item.SerializeAsString());
  }
  daemon.set_stream_script(Method::GetSplitTunnelProcesses, std::move(pids));
}

}  // namespace

// Serves every reply, relays included; the constructor calls it once.
void serve_scenario(FakeDaemon& daemon, const DemoScenario& scenario) {
  daemon.set_reply(Method::GetRelayLocations, scenario.relay_list);
  serve_replies_but_relays(daemon, scenario);
}

// Everything the hooks and tick share. It is held through shared_ptr, so a hook's copy keeps it
// alive after DemoDaemon is gone.
struct DemoDaemon::State {
  // A tunnel state to apply once a tick reaches its due time.
  struct Pending {
    Clock::time_point due;
    mi::TunnelState state;
  };

  State(FakeDaemon& d, DemoScenario s, DemoPace p) : daemon(d), pace(p), scenario(std::move(s)) {}

  FakeDaemon& daemon;
  const DemoPace pace;
  // Serializes hook calls, tick and DemoDaemon::state().
  mutable std::mutex mutex;
  DemoScenario scenario;
  std::vector<Pending> pending;  // tunnel states still to come, in due order
  // Holds each accepted voucher code, so submitting the same code a second time fails.
  std::set<std::string> used_vouchers;
  // Goes into the derived public key, so each rotation gives a different key.
  int key_rotations = 0;
  // Picks which of six log lines comes next and feeds the numbers shown in them.
  std::size_t log_counter = 0;
  // The next three deadlines start at the clock's epoch, so the first tick fires all three.
  Clock::time_point next_log{};
  Clock::time_point next_tunnel_state{};
  Clock::time_point next_relay_list{};

  // --- everything below runs under `mutex` ---

  void publish_replies() { serve_replies_but_relays(daemon, scenario); }

  // Every daemon event goes out on the EventsListen stream.
  void send(const mi::DaemonEvent& event) { daemon.broadcast(Method::EventsListen, event); }

  // Log lines read "[time][target][level] text"; a tunnel change, for example, gives
  // "[…][orbelin_daemon][INFO] New tunnel state: Disconnected".
  void log(std::string_view target, std::string_view level, std::string_view text) {
    mi::LogMessage line;
    line.set_message(fmt::format("[{}][{}][{}] {}", log_time(Clock::now()), target, level, text));
    daemon.broadcast(Method::LogListen, line);
  }

  void send_settings() {
    mi::DaemonEvent event;
    *event.mutable_settings() = scenario.settings;
    send(event);
  }

  // The state is stored before it is announced, so the event, the log line and the next published
  // reply all match.
  void set_tunnel_state(mi::TunnelState state) {
    scenario.tunnel_state = std::move(state);
    mi::DaemonEvent event;
    *event.mutable_tunnel_state() = scenario.tunnel_state;
    send(event);
    log("orbelin_daemon", "INFO", fmt::format("New tunnel state: {}", describe(scenario.tunnel_state)));
  }

  // Connecting and connected states name the relay's hostname; any other case, such as an error or
  // an unset state, reads "Error".
  static std::string describe(const mi::TunnelState& state) {
    switch (state.state_case()) {
      case mi::TunnelState::kDisconnected:
        return "Disconnected";
      case mi::TunnelState::kConnecting:
        return "Connecting to " + state.connecting().relay_info().location().hostname();
      case mi::TunnelState::kConnected:
        return "Connected to " + state.connected().relay_info().location().hostname();
      case mi::TunnelState::kDisconnecting:
        return "Disconnecting";
      default:
        return "Error";
    }
  }

  // Connecting counts as up, so requests made while connecting are treated as for an established
  // tunnel.
  bool tunnel_up() const {
    return scenario.tunnel_state.has_connected() || scenario.tunnel_state.has_connecting();
  }

  // Drops any queued state, announces connecting at once, and queues the connected state after
  // pace.connect_delay. Both states are built from the relay list and settings as they are at this
  // call.
  void connect() {
    pending.clear();
    set_tunnel_state(connected_state(scenario.relay_list, scenario.settings, /*connecting=*/true));
    pending.push_back({Clock::now() + pace.connect_delay, connected_state(scenario.relay_list, scenario.settings)});
  }

  // Mirrors connect: disconnecting is announced now and disconnected is queued after
  // pace.disconnect_delay, replacing any queued connect.
  void disconnect() {
    pending.clear();
    mi::TunnelState disconnecting;
    disconnecting.mutable_disconnecting()->set_after_disconnect(0);
    set_tunnel_state(std::move(disconnecting));
    pending.push_back({Clock::now() + pace.disconnect_delay, disconnected_state(scenario.settings)});
  }

  // A setting changed: announce it, and let a running tunnel pick it up.
  void settings_changed(bool reconnect) {
    send_settings();
    // A disconnected or disconnecting tunnel only gets the settings event.
    if (!tunnel_up()) return;
    if (reconnect) {
      connect();
    } else if (scenario.tunnel_state.has_connected() && pending.empty()) {
      set_tunnel_state(connected_state(scenario.relay_list, scenario.settings));
    }
  }

  // Records a multihop recent when multihop is on and an entry location is set, and a singlehop
  // recent otherwise; nothing is recorded when there is no exit location.
  void remember_recent() {
    const mi::NormalRelaySettings& normal = scenario.settings.relay_settings().normal();
    if (!normal.has_location()) return;
    mi::Recent recent;
    if (normal.wireguard_constraints().use_multihop() && normal.wireguard_constraints().has_entry_location()) {
      *recent.mutable_multihop()->mutable_entry() = normal.wireguard_constraints().entry_location();
      *recent.mutable_multihop()->mutable_exit() = normal.location();
    } else {
      *recent.mutable_singlehop() = normal.location();
    }
    // The newest first, each location once.
    const std::string key = recent.SerializeAsString();
    // Duplicates are found by comparing serialized bytes. When eight recents exist, the new one
    // goes first and the oldest falls off at the break.
    mi::Recents updated;
    *updated.add_recents() = std::move(recent);
    for (const mi::Recent& old : scenario.settings.recents().recents()) {
      if (static_cast<std::size_t>(updated.recents_size()) == kMaxRecents) break;
      if (old.SerializeAsString() != key) *updated.add_recents() = old;
    }
    *scenario.settings.mutable_recents() = std::move(updated);
  }

  // The event carries the cause and a copy of the current device state.
  void device_event(int cause) {
    mi::DaemonEvent event;
    event.mutable_device_event()->set_cause(cause);
    *event.mutable_device_event()->mutable_new_state() = scenario.device_state;
    send(event);
  }

  // Searches the three built-in slots first, then the custom list. The pointer points into
  // scenario.settings and is valid only while those settings are unchanged.
  mi::AccessMethodSetting* find_access_method(std::string_view id) {
    mi::ApiAccessMethodSettings& methods = *scenario.settings.mutable_api_access_methods();
    for (mi::AccessMethodSetting* m :
         {methods.mutable_direct(), methods.mutable_orbelin_bridges(), methods.mutable_encrypted_dns_proxy()}) {
      if (m->id().value() == id) return m;
    }
    for (mi::AccessMethodSetting& m : *methods.mutable_custom()) {
      if (m.id().value() == id) return &m;
    }
    return nullptr;
  }

  void tick(Clock::time_point now) {
    // pending is kept in due order, so the loop stops at the first entry still in the future and
    // applies every earlier entry in turn.
    while (!pending.empty() && pending.front().due <= now) {
      mi::TunnelState next = std::move(pending.front().state);
      pending.erase(pending.begin());
      set_tunnel_state(std::move(next));
    }
    // Each timer is reset from now rather than from its old deadline, so a late tick fires it once
    // instead of catching up.
    if (now >= next_log) {
      next_log = now + pace.log_every;
      log_trickle();
    }
    if (now >= next_tunnel_state) {
      next_tunnel_state = now + kTunnelStateEvery;
      mi::DaemonEvent event;
      *event.mutable_tunnel_state() = scenario.tunnel_state;
      send(event);
    }
    if (now >= next_relay_list) {
      next_relay_list = now + kRelayListEvery;
      mi::DaemonEvent event;
      *event.mutable_relay_list() = scenario.relay_list;
      send(event);
    }
  }

  // Cycles through six lines by counter; for example, n = 7 gives case 1, the exit-location line,
  // which reads differently when not connected.
  void log_trickle() {
    const std::size_t n = log_counter++;
    const mi::GeoIpLocation* where = nullptr;
    if (scenario.tunnel_state.has_connected()) where = &scenario.tunnel_state.connected().relay_info().location();
    switch (n % 6) {
      case 0:
        log("orbelin_daemon::relay_list::updater", "INFO", "Relay list is up to date");
        break;
      case 1:
        if (where != nullptr) {
          log("orbelin_daemon::geoip", "DEBUG", fmt::format("Exit location: {}, {}", where->city(), where->country()));
        } else {
          log("orbelin_daemon::geoip", "DEBUG", "Not connected; skipping exit location lookup");
        }
        break;
      case 2:
        // For n = 2 the handshake age is 5 + 2 % 40 = 7 s.
        log("orbelin_tunnel::connectivity", "DEBUG",
            where != nullptr ? fmt::format("Tunnel is healthy; last handshake {} s ago", 5 + n % 40)
                             : std::string("No tunnel to check"));
        break;
      case 3:
        log("orbelin_api::rest", "DEBUG", "GET /app/v1/relays: 304 Not Modified");
        break;
      case 4:
        log("orbelin_daemon::version_check", "INFO",
            fmt::format("Version {} is supported", scenario.current_version));
        break;
      default:
        // For n = 5, received is 12.5 + 0.7 × 5 = 16.0 MiB.
        log("orbelin_tunnel::wireguard", "DEBUG",
            fmt::format("Traffic: received {:.1f} MiB, sent {:.1f} MiB", 12.5 + 0.7 * static_cast<double>(n),
                        2.25 + 0.1 * static_cast<double>(n)));
        break;
    }
  }
};

namespace {

using StateHandler = Reply (*)(DemoDaemon::State&, std::string_view);

// Pairs a method with the handler its hook runs.
struct Behaviour {
  Method method;
  StateHandler handler;
};

// A successful reply with an empty message body.
Reply ok() { return Reply::message(std::string{}); }

// A boolean setter: stores the value, then announces the settings.
template <void (*Apply)(mi::Settings&, bool), bool Reconnect = false>
Reply set_flag(DemoDaemon::State& s, std::string_view request) {
  // An undecodable request arrives as a cleared BoolValue, so the flag is set to false.
  Apply(s.scenario.settings, parse<google::protobuf::BoolValue>(request).value());
  // Only the IPv6 and zemra flags pass Reconnect as true; the other flags only announce the new
  // settings.
  s.settings_changed(Reconnect);
  return ok();
}

// One hook is installed per row; a method missing from this table gets no hook here.
const Behaviour kBehaviours[] = {
    {Method::ConnectTunnel,
     [](DemoDaemon::State& s, std::string_view) {
       // State 0 is what LoginAccount sets. In any other device state, connect moves the tunnel to
       // an error state yet still replies true.
       if (s.scenario.device_state.state() != 0) {
         mi::TunnelState error;
         error.mutable_error()->mutable_error_state()->set_cause(0);
         error.mutable_error()->mutable_error_state()->set_auth_failed_error(1);
         s.set_tunnel_state(std::move(error));
         return Reply::message(bool_reply(true));
       }
       // Replies false when the tunnel is up with nothing queued. While connecting, the queued
       // connected state makes it restart connect instead.
       if (s.tunnel_up() && s.pending.empty()) return Reply::message(bool_reply(false));
       s.connect();
       return Reply::message(bool_reply(true));
     }},
    {Method::DisconnectTunnel,
     [](DemoDaemon::State& s, std::string_view) {
       // Replies false only when already disconnected; calling it while disconnecting restarts the
       // delay.
       if (s.scenario.tunnel_state.has_disconnected()) return Reply::message(bool_reply(false));
       s.disconnect();
       return Reply::message(bool_reply(true));
     }},
    {Method::ReconnectTunnel,
     [](DemoDaemon::State& s, std::string_view) {
       // Reconnects only while connecting or connected.
       if (!s.tunnel_up()) return Reply::message(bool_reply(false));
       s.connect();
       return Reply::message(bool_reply(true));
     }},
    {Method::SetRelaySettings,
     [](DemoDaemon::State& s, std::string_view request) {
       *s.scenario.settings.mutable_relay_settings() = parse<mi::RelaySettings>(request);
       // Runs after the new relay settings are stored, so the recent reflects the request.
       s.remember_recent();
       s.settings_changed(/*reconnect=*/true);
       return ok();
     }},
    {Method::SetObfuscationSettings,
     [](DemoDaemon::State& s, std::string_view request) {
       *s.scenario.settings.mutable_obfuscation_settings() = parse<mi::ObfuscationSettings>(request);
       s.settings_changed(/*reconnect=*/true);
       return ok();
     }},
    {Method::SetAllowLan, set_flag<[](mi::Settings& x, bool v) { x.set_allow_lan(v); }>},
    {Method::SetLockdownMode, set_flag<[](mi::Settings& x, bool v) { x.set_lockdown_mode(v); }>},
    {Method::SetAutoConnect, set_flag<[](mi::Settings& x, bool v) { x.set_auto_connect(v); }>},
    {Method::SetWireguardMtu,
     [](DemoDaemon::State& s, std::string_view request) {
       // An mtu of 0, which includes an undecodable request, clears the field instead of storing
       // 0.
       const std::uint32_t mtu = parse<google::protobuf::UInt32Value>(request).value();
       mi::TunnelOptions& tunnel = *s.scenario.settings.mutable_tunnel_options();
       if (mtu == 0) {
         tunnel.clear_mtu();
       } else {
         tunnel.set_mtu(mtu);
       }
       s.settings_changed(/*reconnect=*/true);
       return ok();
     }},
    {Method::SetEnableIpv6,
     set_flag<[](mi::Settings& x, bool v) { x.mutable_tunnel_options()->set_enable_ipv6(v); }, true>},
    {Method::SetQuantumResistantTunnel,
     [](DemoDaemon::State& s, std::string_view request) {
       *s.scenario.settings.mutable_tunnel_options()->mutable_quantum_resistant() =
           parse<mi::QuantumResistantState>(request);
       s.settings_changed(/*reconnect=*/true);
       return ok();
     }},
    {Method::SetEnableZemra,
     set_flag<[](mi::Settings& x, bool v) { x.mutable_tunnel_options()->mutable_zemra()->set_enabled(v); }, true>},
    {Method::SetZemraDirectOnly,
     set_flag<[](mi::Settings& x, bool v) { x.mutable_tunnel_options()->mutable_zemra()->set_direct_only(v); }, true>},
    {Method::SetDnsOptions,
     [](DemoDaemon::State& s, std::string_view request) {
       *s.scenario.settings.mutable_tunnel_options()->mutable_dns_options() = parse<mi::DnsOptions>(request);
       s.settings_changed(/*reconnect=*/false);
       return ok();
     }},
    {Method::SetRelayOverride,
     [](DemoDaemon::State& s, std::string_view request) {
       // Overrides are keyed by hostname: a matching override is replaced, otherwise the new one
       // is appended.
       mi::RelayOverride row = parse<mi::RelayOverride>(request);
       auto& overrides = *s.scenario.settings.mutable_relay_overrides();
       auto same = std::ranges::find_if(overrides, [&](const mi::RelayOverride& o) { return o.hostname() == row.hostname(); });
       // An override without addresses removes the host's override.
       const bool removal = !row.has_ipv4_addr_in() && !row.has_ipv6_addr_in();
       if (removal) {
         if (same != overrides.end()) overrides.erase(same);
       } else if (same != overrides.end()) {
         *same = std::move(row);
       } else {
         *overrides.Add() = std::move(row);
       }
       s.settings_changed(/*reconnect=*/false);
       return ok();
     }},
    {Method::ClearAllRelayOverrides,
     [](DemoDaemon::State& s, std::string_view) {
       s.scenario.settings.clear_relay_overrides();
       s.settings_changed(/*reconnect=*/false);
       return ok();
     }},
    {Method::LoginAccount,
     [](DemoDaemon::State& s, std::string_view request) {
       // Anything other than sixteen digits fails with UNAUTHENTICATED and leaves the state
       // unchanged.
       const std::string number = parse<google::protobuf::StringValue>(request).value();
       if (!is_sixteen_digits(number)) return Reply::failure(grpc::StatusCode::UNAUTHENTICATED, "invalid account");
       s.scenario.account_number = number;
       // Logging in sets state 0 and takes the first listed device as this device.
       s.scenario.device_state.set_state(0);
       s.scenario.device_state.mutable_device()->set_account_number(number);
       *s.scenario.device_state.mutable_device()->mutable_device() = s.scenario.devices.devices(0);
       s.device_event(kCauseLoggedIn);
       return ok();
     }},
    {Method::LogoutAccount,
     [](DemoDaemon::State& s, std::string_view) {
       // Clearing before setting state 1 means the logout event carries no device; a running
       // tunnel is torn down after the event.
       s.scenario.device_state.Clear();
       s.scenario.device_state.set_state(1);
       s.device_event(kCauseLoggedOut);
       if (s.tunnel_up()) s.disconnect();
       return ok();
     }},
    {Method::GetAccountData, [](DemoDaemon::State& s, std::string_view) { return Reply::message(s.scenario.account); }},
    {Method::SubmitVoucher,
     [](DemoDaemon::State& s, std::string_view request) {
       const std::string code = parse<google::protobuf::StringValue>(request).value();
       if (!is_sixteen_digits(code)) return Reply::failure(grpc::StatusCode::NOT_FOUND, "invalid voucher");
       // insert reports false for a code already in the set, so each code is accepted once; a code
       // is recorded only after it passes the digits check.
       if (!s.used_vouchers.insert(code).second) {
         return Reply::failure(grpc::StatusCode::RESOURCE_EXHAUSTED, "voucher already used");
       }
       mi::Timestamp& expiry = *s.scenario.account.mutable_expiry();
       // For example, an expiry of 1,000 s becomes 1,000 + 2,592,000 = 2,593,000 s.
       expiry.set_seconds(expiry.seconds() + kVoucherSeconds);
       mi::VoucherSubmission submission;
       submission.set_seconds_added(kVoucherSeconds);
       *submission.mutable_new_expiry() = expiry;
       return Reply::message(submission);
     }},
    {Method::RemoveDevice,
     [](DemoDaemon::State& s, std::string_view request) {
       const mi::DeviceRemoval removal = parse<mi::DeviceRemoval>(request);
       auto& devices = *s.scenario.devices.mutable_devices();
       // Devices are matched by id; the event carries the remaining list and the account number
       // taken from the request.
       auto it = std::ranges::find_if(devices, [&](const mi::Device& d) { return d.id() == removal.device_id(); });
       if (it == devices.end()) return Reply::failure(grpc::StatusCode::NOT_FOUND, "no such device");
       devices.erase(it);
       mi::DaemonEvent event;
       event.mutable_remove_device_event()->set_account_number(removal.account_number());
       *event.mutable_remove_device_event()->mutable_new_device_list() = devices;
       s.send(event);
       return ok();
     }},
    {Method::RotateWireguardKey,
     [](DemoDaemon::State& s, std::string_view) {
       // Fails unless the device state is 0, as set by LoginAccount.
       if (s.scenario.device_state.state() != 0) return Reply::failure(grpc::StatusCode::NOT_FOUND, "not logged in");
       mi::Device& device = *s.scenario.device_state.mutable_device()->mutable_device();
       // The key comes from the device name and the running count, so the first rotation uses
       // "<name> key 1" and the next uses "key 2".
       device.set_pubkey(demo_public_key(fmt::format("{} key {}", device.name(), ++s.key_rotations)));
       // The listed copy is updated too, so ListDevices and GetDevice agree.
       for (mi::Device& listed : *s.scenario.devices.mutable_devices()) {
         if (listed.id() == device.id()) listed = device;
       }
       s.device_event(kCauseRotatedKey);
       return ok();
     }},
    {Method::SetApiAccessMethod,
     [](DemoDaemon::State& s, std::string_view request) {
       // Only the current method changes and no settings event is sent; the copy is served through
       // publish_replies.
       const mi::AccessMethodSetting* method = s.find_access_method(parse<mi::Uuid>(request).value());
       if (method == nullptr) return Reply::failure(grpc::StatusCode::NOT_FOUND, "no such access method");
       s.scenario.current_access_method = *method;
       return ok();
     }},
    {Method::UpdateApiAccessMethod,
     [](DemoDaemon::State& s, std::string_view request) {
       mi::AccessMethodSetting update = parse<mi::AccessMethodSetting>(request);
       mi::AccessMethodSetting* method = s.find_access_method(update.id().value());
       if (method == nullptr) return Reply::failure(grpc::StatusCode::NOT_FOUND, "no such access method");
       *method = update;
       // When the updated method is the current one, the current copy is replaced as well.
       if (s.scenario.current_access_method.id().value() == update.id().value()) {
         s.scenario.current_access_method = std::move(update);
       }
       s.settings_changed(/*reconnect=*/false);
       return ok();
     }},
    {Method::AddSplitTunnelProcess,
     [](DemoDaemon::State& s, std::string_view request) {
       const std::int32_t pid = parse<google::protobuf::Int32Value>(request).value();
       // Pids are kept unique. They are not part of the settings, so no settings event is sent;
       // publish_replies rebuilds the stream.
       if (std::ranges::find(s.scenario.split_tunnel_pids, pid) == s.scenario.split_tunnel_pids.end()) {
         s.scenario.split_tunnel_pids.push_back(pid);
       }
       return ok();
     }},
    {Method::RemoveSplitTunnelProcess,
     [](DemoDaemon::State& s, std::string_view request) {
       // std::erase removes every entry equal to the pid.
       std::erase(s.scenario.split_tunnel_pids, parse<google::protobuf::Int32Value>(request).value());
       return ok();
     }},
    {Method::AddSplitTunnelApp,
     [](DemoDaemon::State& s, std::string_view request) {
       const std::string path = parse<google::protobuf::StringValue>(request).value();
       auto& apps = *s.scenario.settings.mutable_split_tunnel()->mutable_apps();
       // A path already present is not added again, but the settings are still announced.
       if (std::ranges::find(apps, path) == apps.end()) *apps.Add() = path;
       s.settings_changed(/*reconnect=*/false);
       return ok();
     }},
    {Method::RemoveSplitTunnelApp,
     [](DemoDaemon::State& s, std::string_view request) {
       const std::string path = parse<google::protobuf::StringValue>(request).value();
       auto& apps = *s.scenario.settings.mutable_split_tunnel()->mutable_apps();
       auto it = std::ranges::find(apps, path);
       if (it != apps.end()) apps.erase(it);
       s.settings_changed(/*reconnect=*/false);
       return ok();
     }},
    {Method::SetSplitTunnelState,
     set_flag<[](mi::Settings& x, bool v) { x.mutable_split_tunnel()->set_enable_exclusions(v); }>},
};

}  // namespace

DemoDaemon::DemoDaemon(FakeDaemon& daemon, DemoScenario scenario, DemoPace pace)
    : state_(std::make_shared<State>(daemon, std::move(scenario), pace)) {
  // Setup runs under the lock, so a hook that fires during construction waits until setup is
  // complete.
  std::lock_guard lock(state_->mutex);
  serve_scenario(daemon, state_->scenario);
  for (const Behaviour& behaviour : kBehaviours) {
    // The hook holds the state: a call still running when this object goes stays safe.
    std::shared_ptr<State> state = state_;
    daemon.set_hook(behaviour.method, [state, handler = behaviour.handler](std::string_view request) {
      std::lock_guard hook_lock(state->mutex);
      Reply reply = handler(*state, request);
      // Replies are republished after every handled request, failed ones included, so later Get
      // calls see the change.
      state->publish_replies();
      return reply;
    });
  }
}

DemoDaemon::~DemoDaemon() {
  // Clearing the hooks stops new calls; a call already running keeps State alive through its own
  // shared_ptr copy.
  for (const Behaviour& behaviour : kBehaviours) state_->daemon.set_hook(behaviour.method, nullptr);
}

void DemoDaemon::tick(std::chrono::system_clock::time_point now) {
  // Takes the same mutex as the hooks, so queued states and periodic events never interleave with
  // a request.
  std::lock_guard lock(state_->mutex);
  state_->tick(now);
  state_->publish_replies();
}

DemoScenario DemoDaemon::state() const {
  std::lock_guard lock(state_->mutex);
  // Returns a copy taken under the lock, consistent with one point between requests.
  return state_->scenario;
}

}  // namespace orbelin::testing

// What the event and log listeners share: their own connection, the
// subscribe-read-reconnect loop, and the back-off between subscriptions.
#pragma once

#include <expected>    // std::expected
#include <functional>  // std::function
#include <optional>    // std::optional
#include <utility>     // std::move
#include <variant>     // std::get_if

#include "orbelin-tui/integration/backoff.hpp"
#include "orbelin-tui/integration/tolerant.hpp"
#include "orbelin/management/client.hpp"
#include "platform/runtime/stop.hpp"

namespace orbelin::integration {

/// Opens one connection to the daemon.
using Connector =
    std::function<std::expected<management::ManagementClient, management::ManagementError>()>;

/// How a listener reconnects; the defaults are the program's.
struct ListenerOptions {
  Connector connect = tolerant::connect;
  BackoffSleep sleep = sleep_unless_stopped;
};

/// A new connection after waits of 1, 2, 4, ... 30 s; connect failures are
/// discarded. None once a stop is requested.
[[nodiscard]] inline std::optional<management::ManagementClient> reconnect_with_backoff(
    const ListenerOptions& options, const runtime::StopToken& stop) {
  return retry_with_backoff(options.connect, options.sleep, stop);
}

/// A listener that fetches nothing when it subscribes again.
struct NoCatchUp {
  bool operator()(management::ManagementClient& /*client*/) const noexcept { return true; }
};

/// The body of a listener thread. Subscribes with `subscribe(client)` (a
/// StreamReader) and hands every item to `deliver`, which returns false to end
/// the listener (its receiver is gone). When the stream ends or fails, which
/// is never logged, it reconnects with back-off and subscribes again. After
/// every subscription but the first, `catch_up(client)` runs before the stream
/// is read, for what the listener missed meanwhile; it returns false to end
/// the listener as `deliver` does. A stop request ends every call of the
/// listener's connection in flight (the stream read and any call `catch_up`
/// makes) and the back-off, and the listener returns without waiting on the
/// daemon.
template <class Subscribe, class Deliver, class CatchUp = NoCatchUp>
void run_listener(management::ManagementClient client, const Subscribe& subscribe,
                  const Deliver& deliver, const ListenerOptions& options,
                  const runtime::StopToken& stop, const CatchUp& catch_up = {}) {
  for (bool first = true;; first = false) {
    {
      // Runs at once when the stop came before the registration; calls made
      // after it end at once too.
      const runtime::StopCallback cancel =
          stop.on_stop([calls = client.canceller()] { calls.cancel(); });
      // Subscribed before catching up: what the daemon sends meanwhile waits
      // in the stream instead of being lost.
      auto stream = subscribe(client);
      if (!first && !catch_up(client)) return;
      for (;;) {
        auto next = stream.next();
        auto* item = std::get_if<0>(&next);
        if (item == nullptr) break;
        if (!deliver(std::move(*item))) return;
      }
    }
    std::optional<management::ManagementClient> fresh = reconnect_with_backoff(options, stop);
    if (!fresh) return;
    client = std::move(*fresh);
  }
}

}  // namespace orbelin::integration

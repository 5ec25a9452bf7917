// The three ways a tracked operation ends. Each starts the operation (no
// pending record, status Running), makes the call, and records the outcome in
// the App; the call's result is handed back so the caller can notify.
#pragma once

#include <cstdint>      // std::uint8_t
#include <expected>     // std::expected
#include <optional>     // std::optional
#include <string_view>  // std::string_view
#include <type_traits>  // std::invoke_result_t, std::is_same_v
#include <utility>      // std::move

#include "orbelin-tui/app/state/app.hpp"
#include "orbelin-tui/app/state/operation.hpp"

namespace orbelin::app {

/// Succeeded as soon as the call succeeds; Failed otherwise.
template <class Call>
auto run_at_once(App& app, OperationId id, Call&& call) -> std::invoke_result_t<Call&> {
  app.begin_operation(id);
  auto result = call();
  if (result) {
    app.status.value = OperationStatus::Succeeded{id};
  } else {
    app.record_failure(id, result.error());
  }
  return result;
}

/// On success the operation stays Running until a daemon event of `kind`
/// completes it (the pending record); Failed otherwise.
template <class Call>
auto run_confirmed(App& app, OperationId id, PendingKind kind, std::uint8_t expects, Call&& call)
    -> std::invoke_result_t<Call&> {
  app.begin_operation(id);
  auto result = call();
  if (result) {
    app.pending = PendingRecord{kind, expects, id};
  } else {
    app.record_failure(id, result.error());
  }
  return result;
}

/// For the tunnel calls, which answer whether the daemon acts: true awaits the
/// tunnel state `expects` names; false (nothing to do) is Succeeded at once.
template <class Call>
std::expected<bool, integration::CallError> run_tunnel(App& app, OperationId id, std::uint8_t expects, Call&& call) {
  app.begin_operation(id);
  std::expected<bool, integration::CallError> result = call();
  if (!result) {
    app.record_failure(id, result.error());
  } else if (*result) {
    app.pending = PendingRecord{PendingKind::Tunnel, expects, id};
  } else {
    app.status.value = OperationStatus::Succeeded{id};
  }
  return result;
}

/// Runs operation `id` and ends it the way the operation table says it
/// completes: at once, or awaiting the daemon event of its completion, which
/// `expects` qualifies for tunnel and device events. A tunnel call answering
/// whether the daemon acts ends as run_tunnel does.
template <class Call>
auto run_operation(App& app, OperationId id, Call&& call, std::uint8_t expects = 0)
    -> std::invoke_result_t<Call&> {
  const Completion how = completion(id);
  if constexpr (std::is_same_v<std::invoke_result_t<Call&>,
                               std::expected<bool, integration::CallError>>) {
    if (how == Completion::Tunnel) return run_tunnel(app, id, expects, call);
  }
  switch (how) {
    case Completion::AtOnce:
      return run_at_once(app, id, call);
    case Completion::Tunnel:
      return run_confirmed(app, id, PendingKind::Tunnel, expects, call);
    case Completion::Device:
      return run_confirmed(app, id, PendingKind::Device, expects, call);
    case Completion::Settings:
      break;
  }
  return run_confirmed(app, id, PendingKind::Settings, expects, call);
}

/// Runs operation `id` with a request built on the daemon's settings: `send` gets a copy
/// of them (App::daemon_settings, fetched while none are held) to change and send. A
/// failed fetch ends the operation as a failed call does.
template <class Send>
std::expected<void, integration::CallError> run_on_daemon_settings(App& app,
                                                                   integration::RpcClient& client,
                                                                   OperationId id, Send&& send) {
  return run_operation(app, id, [&]() -> std::expected<void, integration::CallError> {
    std::expected<types::Settings, integration::CallError> settings = app.daemon_settings(client);
    if (!settings) return std::unexpected(std::move(settings.error()));
    return send(*settings);
  });
}

/// Posts the failure text for `label` when `result` failed; a success posts
/// nothing. Returns whether it posted.
template <class T>
bool notify_failure(const App& app, std::string_view label, const std::expected<T, integration::CallError>& result) {
  if (result) return false;
  app.notify(describe_failure(label, result.error()));
  return true;
}

/// As above with the label the operation table gives `id`; an operation the
/// table gives no label posts nothing.
template <class T>
bool notify_failure(const App& app, OperationId id,
                    const std::expected<T, integration::CallError>& result) {
  const std::optional<std::string_view> label = failure_label(id);
  return label && notify_failure(app, *label, result);
}

}  // namespace orbelin::app

/*
 * Sets up the run of the program and hands it to tui::run. One wake-up descriptor is created
 * first. The bounded log channel and the App are both built on that descriptor. The logging
 * pipeline is installed with the channel's sender before the polling warning is logged. Both
 * channel ends then go to tui::run, whose result is returned.
 */
#include "orbelin-tui/app/entry/async_main.hpp"

#include <memory>   // std::shared_ptr
#include <utility>  // std::move

#include "logging/logging.hpp"
#include "orbelin-tui/app/entry/run.hpp"
#include "orbelin-tui/app/entry/startup.hpp"
#include "orbelin-tui/app/logs/log_pipeline.hpp"
#include "orbelin-tui/app/state/app.hpp"
#include "orbelin-tui/integration/log_entry.hpp"
#include "orbelin/management/grpc_polling.hpp"
#include "platform/runtime/channel.hpp"
#include "platform/runtime/wake_up.hpp"

namespace orbelin::app {

std::expected<void, ProgramError> async_main(const Cli& cli, const std::optional<std::string>& replaced_polling) {
  // One descriptor wakes the run loop for every channel it serves.
  std::expected<std::shared_ptr<runtime::WakeUp>, std::error_code> wake = runtime::WakeUp::create();
  if (!wake) {
    // The error_code's message is carried along as the detail of the error.
    return std::unexpected(ProgramError{"Cannot create the run loop's wake-up descriptor", {wake.error().message()}});
  }
  auto [log_sender, log_receiver] =
      runtime::bounded_channel<integration::LogEntry>(integration::kLogChannelCapacity, *wake);

  install_log_pipeline(cli.log_level, log_sender);
  // The warning is logged only when a polling setting was replaced.
  if (replaced_polling) logging::warn(kStartupLogTarget, management::replaced_polling_warning(*replaced_polling));

  App app(*wake);
  return tui::run(app, std::move(log_sender), std::move(log_receiver));
}

}  // namespace orbelin::app

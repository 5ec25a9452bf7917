// Test support: reading what the App posted.
#pragma once

#include <string>   // std::string
#include <utility>  // std::move
#include <vector>   // std::vector

#include "orbelin-tui/app/state/app.hpp"

namespace orbelin::app::testing {

/// The notification texts posted so far, oldest first; they are taken off the channel.
inline std::vector<std::string> take_notifications(App& app) {
  std::vector<std::string> texts;
  while (auto text = app.notify_receiver->try_recv()) texts.push_back(std::move(*text));
  return texts;
}

}  // namespace orbelin::app::testing

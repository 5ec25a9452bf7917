/*
 * Filters the app's device list down to the devices other than the logged-in one and returns
 * pointers into that list.
 */
#include "orbelin-tui/tui/account_page/other_devices.hpp"

namespace orbelin::tui::account {

std::vector<const types::Device*> other_devices(const app::App& app) {
  std::vector<const types::Device*> others;
  if (!app.devices) return others;
  const types::AccountAndDevice* logged_in = app.account.device_state.logged_in();
  for (const types::Device& device : *app.devices) {
    // When no device is logged in, nothing is excluded.
    if (logged_in == nullptr || device.id != logged_in->device.id) others.push_back(&device);
  }
  return others;
}

}  // namespace orbelin::tui::account

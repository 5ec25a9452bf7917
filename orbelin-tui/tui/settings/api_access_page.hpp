// The API access page: the access methods with their check boxes and "Use" buttons, the
// active one marked.
#pragma once

#include <cstdint>   // std::uint32_t
#include <optional>  // std::optional
#include <vector>    // std::vector

#include "orbelin-tui/app/frame/page_bodies.hpp"
#include "orbelin-tui/app/state/app.hpp"
#include "types/access_method.hpp"
#include "types/settings.hpp"

namespace orbelin::tui::settings {

// The methods in list order: the direct, bridges and encrypted DNS proxy built-ins, then
// the custom methods in the daemon's order; none without settings. Pointers into `settings`.
[[nodiscard]] std::vector<const types::AccessMethodSetting*> listed_access_methods(
    const std::optional<types::Settings>& settings);

// The id of the method at list position `n`; none without settings or past the last method.
[[nodiscard]] std::optional<types::AccessMethodId> nth_access_method_id(const app::App& app,
                                                                        std::uint32_t n);

// The help, then a row per method ("* " before the active one), the first 16 with their
// check box and "Use"; "(loading methods…)" while there are none.
void draw_api_access_page(const PageBody& body);

}  // namespace orbelin::tui::settings

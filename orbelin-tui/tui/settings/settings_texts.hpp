// The fixed texts of the settings pages: the app info lines, the help texts and headers of
// the sub-pages, and what the VPN page's "Info" buttons explain.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "orbelin-tui/app/focus/action_ids.hpp"

namespace orbelin::tui::settings {

// The second app info line: where the program's source lives.
inline constexpr std::string_view kSourceRepository = "https://github.com/orbelin/orbelin-tui";
// This program's own version, shown beside its name.
inline constexpr std::string_view kTuiVersion = "0.10.1";

// The two pages of the ZEMRA help, five lines each with lines 2 and 4 empty.
extern const std::array<std::string_view, 2> kZemraHelpPages;
// The Multihop page's help paragraph.
extern const std::string_view kMultihopHelp;
// The Split tunneling page's four header lines.
extern const std::string_view kSplitTunnelingHeader;
// The DNS content blockers page's five help lines.
extern const std::string_view kDnsBlockersHelp;
// The Custom DNS page's help paragraph.
extern const std::string_view kCustomDnsHelp;
// The Anti-censorship page's four header lines, drawn without wrapping.
extern const std::array<std::string_view, 4> kAntiCensorshipHeader;
// The API access page's help line.
extern const std::string_view kApiAccessHelp;
// The Server IP overrides page's help paragraph.
extern const std::string_view kServerIpOverridesHelp;

// The help text an "Info" button (or the kill switch's check box) posts; none for any
// other id. Paragraphs are separated by an empty line and the text ends with a line break.
[[nodiscard]] std::optional<std::string_view> info_text(app::ActionId id) noexcept;

}  // namespace orbelin::tui::settings

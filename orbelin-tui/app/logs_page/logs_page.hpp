// The Logs page: the ring of log entries drawn as wrapped text that follows
// the newest rows or stays where the user scrolled.
#pragma once

#include <string_view>  // std::string_view

#include "orbelin-tui/app/frame/page_bodies.hpp"
#include "orbelin-tui/app/logs_page/kept_log_rows.hpp"
#include "orbelin-tui/app/logs_page/logs_view.hpp"
#include "orbelin-tui/app/state/app.hpp"
#include "orbelin-tui/app/state/log_ring.hpp"
#include "orbelin-tui/integration/log_entry.hpp"
#include "platform/tui/buffer.hpp"
#include "platform/tui/rect.hpp"

namespace orbelin::app {

/// What an empty ring shows.
inline constexpr std::string_view kNoLogEntries = "No log entries yet.";

/// Draws the page into `area`: a block titled "Logs" around the entries,
/// oldest at the top, word-wrapped to the inner width and scrolled by `view`,
/// and a scrollbar on the right border when the text does not fit. Stores
/// the text's row count and the inner height in `view`. `kept` holds the
/// entries rendered by earlier frames of the same ring: only new entries are
/// rendered and only the rows on screen are drawn.
void draw_logs_page(toolkit::Buffer& buffer, toolkit::Rect area, const LogRing& logs, LogsView& view,
                    KeptLogRows& kept);

/// The page drawer: `draw_logs_page` over the body's area, from and into `App`.
void draw_logs_page(const tui::PageBody& body);
/// Makes the drawer above the Logs page's drawer.
void register_logs_page(tui::PageDrawers& pages);

}  // namespace orbelin::app

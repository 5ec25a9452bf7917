// One whole frame: the too-small message, or the frame box with its tab bar, sub-page
// header, key-hint footer and the current page, then the open modal and dialog over it and
// the hover highlight under the mouse pointer.
#pragma once

#include <cstdint>
#include <functional>

#include "orbelin-tui/app/actions/dialog.hpp"
#include "orbelin-tui/app/focus/focus_grid.hpp"
#include "orbelin-tui/app/frame/page_bodies.hpp"
#include "orbelin-tui/app/state/app.hpp"
#include "platform/tui/buffer.hpp"
#include "platform/tui/rect.hpp"

namespace orbelin::tui {

// Below this many columns or rows only the too-small message is drawn.
inline constexpr std::uint16_t min_frame_width = 46;
inline constexpr std::uint16_t min_frame_height = 30;
// The frame box never grows beyond this; larger terminals show it centred.
inline constexpr std::uint16_t max_frame_width = 50;
inline constexpr std::uint16_t max_frame_height = 36;

// Draws the open text-input modal over the terminal's whole area, registering its items.
using ModalLayer = std::function<void(toolkit::Buffer&, toolkit::Rect area, app::FocusGrid&)>;
// Draws an open dialog over the terminal's whole area, registering its buttons.
using DialogLayer = std::function<void(const app::Dialog&, const app::App&, toolkit::Buffer&,
                                       toolkit::Rect area, app::FocusGrid&)>;

// What one frame is drawn from. The caller hands in an empty grid and installs it as the
// application's focus grid afterwards.
struct DrawContext {
  app::App& app;
  app::FocusGrid& grid;
  // The open text-input modal; empty when none is open.
  ModalLayer modal{};
  // The dialog slot; null or None when no dialog is open.
  const app::Dialog* dialog = nullptr;
  // How an open dialog is drawn; empty draws nothing (the dialog still owns the focus).
  DialogLayer draw_dialog{};
  // An MTU entry differs from the held value: the footer offers "Abort".
  bool mtu_input_changed = false;
  // The page bodies; null uses page_drawers().
  const PageDrawers* pages = nullptr;
};

// The frame box for a terminal `area`: at most 50 x 36, centred (halves rounded down).
[[nodiscard]] toolkit::Rect frame_box(toolkit::Rect area) noexcept;

// Draws one frame of `area` into `buffer`; never fails. Without a modal or dialog nothing
// outside the frame box is touched.
void draw(DrawContext& context, toolkit::Buffer& buffer, toolkit::Rect area);

// Gives the cells of the first item under `pointer` (click regions first, then focus items
// row by row) background 237, except cells whose background is yellow.
void highlight_hover(toolkit::Buffer& buffer, const app::FocusGrid& grid,
                     app::PointerPosition pointer);

}  // namespace orbelin::tui

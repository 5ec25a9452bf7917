/*
 * Draws whole frames through a fixture and checks them against snapshot files, exact cell text,
 * colours, and the FocusGrid each frame registers. The fixture holds the app state, modal, dialog
 * and page drawers a test sets up. Its draw_frame builds a fresh DrawContext over them for every
 * frame. The geometry the tests expect follows frame_box and the row split, computed for an 80 x
 * 40 terminal unless a test says otherwise.
 */
#include "orbelin-tui/app/frame/frame.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "orbelin-tui/tui/widgets/button.hpp"
#include "orbelin-tui/tui/widgets/focus_item_printing.hpp"
#include "platform/tui/snapshot.hpp"
#include "platform/tui/terminal.hpp"

namespace orbelin::tui {
namespace {

using app::FocusGrid;
using app::FocusItem;
using app::FocusKind;
using app::Page;
using toolkit::Buffer;
using toolkit::Color;
using toolkit::Modifier;
using toolkit::Rect;

// Compares with snapshots/<name>.txt; ORBELIN_UPDATE_SNAPSHOTS=1 rewrites the file instead.
void expect_snapshot(const Buffer& buffer, const std::string& name) {
  // The path is the directory given by ORBELIN_FRAME_SNAPSHOTS, then the name plus ".txt".
  EXPECT_TRUE(toolkit::matches_snapshot_file(buffer, std::string(ORBELIN_FRAME_SNAPSHOTS) + "/" + name + ".txt"));
}

// The symbols of `width` cells from (x, y).
std::string cells_text(const Buffer& buffer, std::uint16_t x, std::uint16_t y,
                       std::uint16_t width) {
  // Symbols are appended as strings because a border cell such as "┌" is several bytes.
  std::string out;
  for (std::uint16_t i = 0; i < width; ++i) {
    out += buffer.at(static_cast<std::uint16_t>(x + i), y).symbol();
  }
  return out;
}

// Used with index 237, the hover background, to prove that no cell was highlighted.
bool has_background(const Buffer& buffer, Color color) {
  for (const toolkit::Cell& cell : buffer.cells()) {
    if (cell.bg == color) return true;
  }
  return false;
}

// The geometry of an 80 x 40 terminal: the box is 50 x 36 at (15, 2), its inside 48 x 34
// at (16, 3).
constexpr Rect terminal_80x40{0, 0, 80, 40};

// Each draw starts from the members as the test left them. App state such as the page stack
// carries over between draws within one test.
class FrameTest : public ::testing::Test {
 protected:
  // Draws one frame of `area` with what the test set up.
  Buffer draw_frame(Rect area) {
    Buffer buffer(area);
    draw_into(buffer);
    return buffer;
  }
  void draw_into(Buffer& buffer) {
    // The grid is reset because draw expects an empty grid and only appends to it.
    grid = FocusGrid{};
    // pages points at the fixture's default-constructed PageDrawers, used instead of
    // page_drawers(), so a page body appears only where a test adds one.
    DrawContext context{.app = app,
                        .grid = grid,
                        .modal = modal,
                        .dialog = &dialog,
                        .draw_dialog = draw_dialog,
                        .mtu_input_changed = mtu_input_changed,
                        .pages = &pages};
    // buffer.area() is the whole terminal here, so the drawn area and the buffer always agree.
    draw(context, buffer, buffer.area());
  }

  // Pushes pages in order, so the last one listed is the current page.
  void enter(std::initializer_list<Page> stack) {
    for (const Page page : stack) app.push_page(page);
  }

  app::App app;
  FocusGrid grid;
  app::Dialog dialog;
  ModalLayer modal;
  DialogLayer draw_dialog;
  bool mtu_input_changed = false;
  PageDrawers pages{};
};

TEST_F(FrameTest, StatusPageOnAnEightyByFortyTerminal) {
  const Buffer buffer = draw_frame(terminal_80x40);
  expect_snapshot(buffer, "status_80x40");
  // The trailing empty row follows the tab headers. The headers sit on row 3, the first inner row
  // of the box at (15, 2).
  const std::vector<std::vector<FocusItem>> expected_rows = {
      {{app::quit_id, {61, 2, 3, 1}, FocusKind::Quit}},
      {{0, {19, 3, 8, 1}, FocusKind::TabHeader},
       {1, {30, 3, 9, 1}, FocusKind::TabHeader},
       {2, {42, 3, 10, 1}, FocusKind::TabHeader},
       {3, {55, 3, 6, 1}, FocusKind::TabHeader}},
      {}};
  EXPECT_EQ(grid.rows(), expected_rows);
}

TEST_F(FrameTest, SubPageWithBackButtonAndBreadcrumb) {
  // Pushing a sub-page reserves the header row at y 4. There the back item sits at the inner left
  // edge, x 16.
  enter({Page::Vpn, Page::DnsContentBlockers});
  app.focus = app::back_id;
  const Buffer buffer = draw_frame(terminal_80x40);
  expect_snapshot(buffer, "dns_content_blockers_80x40");
  ASSERT_EQ(grid.rows().size(), 4u);
  EXPECT_EQ(grid.rows()[2],
            (std::vector<FocusItem>{{app::back_id, {16, 4, 3, 1}, FocusKind::Back}}));
  // Row 35 is the footer's key row. The offset 21 is in bytes, and the leading border counts three
  // bytes for one cell.
  EXPECT_EQ(row_text(buffer, 35).find("Esc"), 21u);
}

TEST_F(FrameTest, TooSmallTerminalsGetOnlyTheMessage) {
  struct Case {
    const char* name;
    Rect area;
  };
  // Each terminal falls one short of the minimum in a single dimension: width 45, or height 29.
  const Case cases[] = {{"too_small_45x30", {0, 0, 45, 30}}, {"too_small_46x29", {0, 0, 46, 29}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The pointer and the quit focus are set so the test shows that even a hovered, focused item
    // is neither registered nor highlighted.
    app.pointer = app::PointerPosition{2, 2};
    app.focus = app::quit_id;
    const Buffer buffer = draw_frame(c.area);
    expect_snapshot(buffer, c.name);
    EXPECT_TRUE(grid.rows().empty());
    EXPECT_FALSE(has_background(buffer, Color::indexed(237)));
  }
}

TEST_F(FrameTest, TooSmallMessageTextsAndItsBox) {
  struct Case {
    Rect area;
    Rect box;
    const char* current;
  };
  // For 45 x 100 the width stays 45 and the height is capped at 36, centred at y (100 - 36) / 2 =
  // 32. For 100 x 29 the width is capped at 50, centred at x 25, and the height stays 29.
  const Case cases[] = {
      {{0, 0, 45, 100}, {0, 32, 45, 36}, "Currently 45 x 100"},
      {{0, 0, 100, 29}, {25, 0, 50, 29}, "Currently 100 x 29"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    const Buffer buffer = draw_frame(c.area);
    EXPECT_TRUE(grid.rows().empty());
    EXPECT_EQ(buffer.at(c.box.x, c.box.y).symbol(), "┌");
    EXPECT_EQ(buffer.at(c.box.right() - 1, c.box.bottom() - 1).symbol(), "┘");
    const char* lines[] = {"Terminal too small",
                           "",
                           "Please resize to at least",
                           "46 cols x 30 rows",
                           "",
                           c.current,
                           "",
                           "Press q to quit"};
    for (std::uint16_t i = 0; i < 8; ++i) {
      const std::string inside = cells_text(buffer, static_cast<std::uint16_t>(c.box.x + 1),
                                            static_cast<std::uint16_t>(c.box.y + 1 + i),
                                            static_cast<std::uint16_t>(c.box.width - 2));
      const std::string line = lines[i];
      // Centring puts the smaller half on the left. "Press q to quit" is 15 cells in a 43-cell
      // inside, so it gets 14 blanks on each side.
      const std::size_t pad = (c.box.width - 2 - line.size()) / 2;
      EXPECT_EQ(inside, std::string(pad, ' ') + line +
                            std::string(c.box.width - 2 - pad - line.size(), ' '));
    }
  }
}

// A terminal may report any size, none of them may trip an assertion: the frame drawn and
// written as the run loop does, hovered and with a notification open, registers nothing.
TEST_F(FrameTest, EmptyAndOneCellTerminalsAreDrawnAndWritten) {
  // Zero width, zero height, both, and a single cell are all below the minimum, so each takes the
  // too-small path with a degenerate box.
  const Rect areas[] = {{0, 0, 0, 0}, {0, 0, 0, 30}, {0, 0, 46, 0}, {0, 0, 1, 1}};
  for (const Rect area : areas) {
    SCOPED_TRACE(std::to_string(area.width) + "x" + std::to_string(area.height));
    app.pointer = app::PointerPosition{0, 0};
    // An open notification makes the frame take the dialog path, if it reached it, on top of
    // hover.
    dialog.open_notification(app, "Notice");
    toolkit::Terminal terminal(area);
    draw_into(terminal.buffer());
    EXPECT_TRUE(grid.rows().empty());
    std::string out;
    terminal.flush(out);
    // The first flush must begin by hiding the cursor and clearing the screen, even when there are
    // no cells to write.
    EXPECT_TRUE(out.starts_with("\x1b[?25l\x1b[2J")) << out;
    // Drawn again unchanged: nothing more to write.
    draw_into(terminal.buffer());
    out.clear();
    // A second identical draw leaves no changed cells, so flush writes zero bytes.
    EXPECT_EQ(terminal.flush(out), 0U) << out;
  }
}

TEST_F(FrameTest, TheSmallestNormalFrameFillsTheTerminal) {
  // At exactly the minimum size, frame_box equals the terminal, with no centring offset.
  const Buffer buffer = draw_frame({0, 0, 46, 30});
  std::string dashes;
  for (int i = 0; i < 30; ++i) dashes += "─";
  // 46 cells: two corners, the 11-character title, 30 dashes and "[x]".
  EXPECT_EQ(row_text(buffer, 0), "┌orbelin-tui" + dashes + "[x]┐");
  EXPECT_EQ(row_text(buffer, 1), "│ [Status] • [Account] • [Settings] • [Logs] │");
  // The three rows are quit, the tab headers, and the empty row begun after them; no page body is
  // drawn.
  EXPECT_EQ(grid.rows().size(), 3u);
}

TEST_F(FrameTest, ALargeTerminalKeepsTheBoxInTheMiddleAndTouchesNothingOutside) {
  const Rect area{0, 0, 120, 50};
  const Buffer buffer = draw_frame(area);
  // (120 - 50) / 2 = 35 and (50 - 36) / 2 = 7, so the corners land at (35, 7) and (84, 42).
  const Rect box{35, 7, 50, 36};
  EXPECT_EQ(frame_box(area), box);
  EXPECT_EQ(buffer.at(35, 7).symbol(), "┌");
  EXPECT_EQ(buffer.at(84, 42).symbol(), "┘");
  // A default cell is what the buffer held before drawing, so every cell outside the box must
  // still equal it.
  const toolkit::Cell blank;
  for (std::uint16_t y = 0; y < area.height; ++y) {
    for (std::uint16_t x = 0; x < area.width; ++x) {
      if (!box.contains(x, y)) {
        ASSERT_EQ(buffer.at(x, y), blank) << x << "," << y;
      }
    }
  }
}

TEST_F(FrameTest, QuitButtonIsYellowWhenFocusedAndLightGreenOtherwise) {
  // Column 62 is the middle of the "[x]" at 61..63.
  EXPECT_EQ(draw_frame(terminal_80x40).at(62, 2).fg, Color::light_green);
  app.focus = app::quit_id;
  const Buffer buffer = draw_frame(terminal_80x40);
  for (std::uint16_t x = 61; x < 64; ++x) EXPECT_EQ(buffer.at(x, 2).fg, Color::yellow);
}

TEST_F(FrameTest, FocusOnAnotherTabColoursItWhileTheShownTabStaysUnderlined) {
  // The shown tab is Logs, whose header starts at 55, while the focus sits on the Account header
  // at 30.
  app.switch_tab(app::kLogsTab);
  app.focus = app::tab_account_id;
  const Buffer buffer = draw_frame(terminal_80x40);
  EXPECT_EQ(buffer.at(30, 3).fg, Color::yellow);
  EXPECT_EQ(buffer.at(30, 3).modifiers, Modifier::none);
  EXPECT_EQ(buffer.at(55, 3).fg, Color{});
  EXPECT_EQ(buffer.at(55, 3).modifiers, Modifier::underlined);
}

TEST_F(FrameTest, FooterFollowsThePage) {
  struct Case {
    const char* name;
    std::vector<Page> stack;
    app::Tab tab;
    std::optional<app::ActionId> focus;
    std::string filter;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {"Logs", {}, app::kLogsTab, {}, "", {"1-4", "↑↓", "PgUp/PgDn", "Home/End", "q"}},
      {"Devices", {Page::Devices}, app::kAccountTab, {}, "", {"Esc", "↑↓←→", "Enter", "q"}},
      {"filter focused, empty",
       {Page::SelectLocation},
       app::kStatusTab,
       0x1000,
       "",
       {"Esc", "↑↓←→", "Enter", "q"}},
      {"filter focused, with text",
       {Page::SelectLocation},
       app::kStatusTab,
       0x1000,
       "se",
       {"Esc", "↑↓←→", "Enter", "q"}},
  };
  // The first word of the footer's second row, row 36, for each case in the same order as cases.
  const char* second_row_start[] = {"Tabs", "Back", "Back", "Clear"};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    app.switch_tab(c.tab);
    for (const Page page : c.stack) app.push_page(page);
    app.focus = c.focus;
    app.select_location.filter = c.filter;
    const Buffer buffer = draw_frame(terminal_80x40);
    std::istringstream keys(row_text(buffer, 35));
    std::vector<std::string> words;
    for (std::string word; keys >> word;) {
      // The key row's borders come out as lone "│" words and are dropped.
      if (word != "│") words.push_back(word);
    }
    EXPECT_EQ(words, c.keys);
    std::istringstream descriptions(row_text(buffer, 36));
    std::string first;
    // The first read takes the border, the second the first description word.
    descriptions >> first >> first;  // after the border
    EXPECT_EQ(first, second_row_start[i]);
  }
}

TEST_F(FrameTest, FooterKeysAreWhiteOnDarkGreyAndAbortShowsWhileTheMtuEntryChanged) {
  enter({Page::Vpn});
  mtu_input_changed = true;
  const Buffer buffer = draw_frame(terminal_80x40);
  EXPECT_NE(row_text(buffer, 36).find("Abort"), std::string::npos);
  const std::size_t esc = row_text(buffer, 35).find("Esc");
  ASSERT_NE(esc, std::string::npos);
  // Column of the E: the row's text is one byte per cell up to there (the border is 3).
  const auto x = static_cast<std::uint16_t>(esc - 2);
  EXPECT_EQ(buffer.at(x, 35).fg, Color::white);
  EXPECT_EQ(buffer.at(x, 35).bg, Color::dark_grey);
  EXPECT_EQ(buffer.at(static_cast<std::uint16_t>(x - 1), 35).bg, Color{});
}

// Records which page drawer ran and the rectangles it got.
struct Call {
  // One record per drawer call. The defaulted == lets a whole expected call be compared at once.
  Page page;
  Rect area;
  Rect content_row;
  friend bool operator==(const Call&, const Call&) = default;
};

TEST_F(FrameTest, ThePageDrawerOfTheCurrentPageGetsItsArea) {
  std::vector<Call> calls;
  for (int p = 0; p < app::kPageCount; ++p) {
    // A drawer is registered for every page, each recording its own page, so the test also checks
    // that only the current page's drawer runs.
    pages.add(static_cast<Page>(p), [&calls, p](const PageBody& body) {
      calls.push_back({static_cast<Page>(p), body.area, body.content_row});
    });
  }
  struct Case {
    const char* name;
    app::Tab tab;
    std::vector<Page> stack;
    Call expected;
  };
  // Root pages without a stack get content at y 5, 29 rows tall; the drawing area is inset one
  // column on each side, except for Logs, which gets the full row one row taller. A stack moves
  // everything down to y 6 and leaves 28 rows.
  const Case cases[] = {
      {"Status: content area and content row",
       app::kStatusTab,
       {},
       {Page::Status, {17, 5, 46, 29}, {16, 5, 48, 29}}},
      {"Logs: the content row one row taller",
       app::kLogsTab,
       {},
       {Page::Logs, {16, 5, 48, 30}, {16, 5, 48, 29}}},
      {"a sub-page is one row lower",
       app::kAccountTab,
       {Page::Devices},
       {Page::Devices, {17, 6, 46, 28}, {16, 6, 48, 28}}},
      {"a root page on the stack keeps the header row",
       app::kSettingsTab,
       {Page::Settings},
       {Page::Settings, {17, 6, 46, 28}, {16, 6, 48, 28}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app.switch_tab(c.tab);
    for (const Page page : c.stack) app.push_page(page);
    calls.clear();
    draw_frame(terminal_80x40);
    EXPECT_EQ(calls, std::vector<Call>{c.expected});
  }
}

TEST_F(FrameTest, ARootPageOnTheStackLeavesTheHeaderRowEmpty) {
  enter({Page::Settings});
  const Buffer buffer = draw_frame(terminal_80x40);
  // Row 4 is the reserved header row: 15 blank cells, the border, 48 blanks, the border and 15
  // more blanks.
  EXPECT_EQ(row_text(buffer, 4),
            "               │" + std::string(48, ' ') + "│" + std::string(15, ' '));
  EXPECT_FALSE(grid.contains(app::back_id));
}

// Overlays register fixed items so the test sees which layer's items survive.
void overlay_button(Buffer& buffer, Rect area, FocusGrid& grid, app::ActionId id) {
  // The button is always eight cells wide at the area's top-left corner.
  render_button(buffer, {area.x, area.y, 8, 1}, "Overlay", false, grid, id);
}

TEST_F(FrameTest, OnlyTheTopmostOverlaysItemsStay) {
  pages.add(Page::Status, [](const PageBody& body) {
    overlay_button(body.buffer, body.area, body.grid, 16);
  });
  modal = [](Buffer& buffer, Rect area, FocusGrid& items) {
    overlay_button(buffer, area, items, 243);
  };

  // The modal is drawn after the page, so its button 243 at the terminal's corner replaces the
  // page's button 16.
  draw_frame(terminal_80x40);
  EXPECT_EQ(grid.rows(),
            (std::vector<std::vector<FocusItem>>{{{243, {0, 0, 8, 1}, FocusKind::Button}}}));

  dialog.open_notification(app, "Something happened");
  draw_dialog = [](const app::Dialog&, const app::App&, Buffer& buffer, Rect area,
                   FocusGrid& items) {
    render_button(buffer, {area.x, 1, 8, 1}, "Dismiss", true, items, 242);
  };
  draw_frame(terminal_80x40);
  // Only the dialog's button remains. The empty second row is the one begun after the dialog
  // layer.
  EXPECT_EQ(grid.rows(),
            (std::vector<std::vector<FocusItem>>{{{242, {0, 1, 8, 1}, FocusKind::Button}}, {}}));

  // Without its drawing, an open dialog still takes the focus from the layers below.
  draw_dialog = nullptr;
  draw_frame(terminal_80x40);
  // With the dialog open but no drawing, the grid stays empty and the modal's item is gone too.
  EXPECT_TRUE(grid.rows().empty());
}

TEST_F(FrameTest, HoverHighlightsTheItemUnderThePointer) {
  // The Account header covers columns 30..38, so all nine cells must turn to 237 and their
  // neighbours must not.
  app.pointer = app::PointerPosition{32, 3};  // inside "[Account]"
  const Buffer buffer = draw_frame(terminal_80x40);
  for (std::uint16_t x = 30; x < 39; ++x) EXPECT_EQ(buffer.at(x, 3).bg, Color::indexed(237));
  EXPECT_EQ(buffer.at(29, 3).bg, Color{});
  EXPECT_EQ(buffer.at(39, 3).bg, Color{});
}

TEST_F(FrameTest, HoverOverNothingHighlightsNothing) {
  // Respectively: just below a header, outside the frame box, and in the gap between the Status
  // and Account headers.
  for (const app::PointerPosition& pointer :
       {app::PointerPosition{30, 4}, app::PointerPosition{5, 5}, app::PointerPosition{28, 3}}) {
    SCOPED_TRACE(testing::Message() << pointer.first << "," << pointer.second);
    app.pointer = pointer;
    EXPECT_FALSE(has_background(draw_frame(terminal_80x40), Color::indexed(237)));
  }
}

TEST_F(FrameTest, HoverLeavesYellowBackgroundsAlone) {
  // The item covers six cells from (17, 5): two yellow, two blue, and two that this drawer does
  // not touch.
  pages.add(Page::Status, [](const PageBody& body) {
    const Rect area{body.area.x, body.area.y, 6, 1};
    body.buffer.set_string(area.x, area.y, "ab", toolkit::bg(Color::yellow));
    body.buffer.set_string(static_cast<std::uint16_t>(area.x + 2), area.y, "cd",
                           toolkit::bg(Color::blue));
    body.grid.push_item({16, area, FocusKind::Button});
  });
  app.pointer = app::PointerPosition{20, 5};
  const Buffer buffer = draw_frame(terminal_80x40);
  // Only the yellow cells keep their colour; the blue and the untouched cells take 237.
  const Color expected[] = {Color::yellow,       Color::yellow,       Color::indexed(237),
                            Color::indexed(237), Color::indexed(237), Color::indexed(237)};
  for (std::uint16_t i = 0; i < 6; ++i) {
    EXPECT_EQ(buffer.at(static_cast<std::uint16_t>(17 + i), 5).bg, expected[i]) << i;
  }
}

TEST_F(FrameTest, HoverMarksTheItemsOfAnOverlay) {
  dialog.open_notification(app, "Done");
  draw_dialog = [](const app::Dialog&, const app::App&, Buffer& buffer, Rect, FocusGrid& items) {
    render_button(buffer, {30, 20, 9, 1}, "Dismiss", true, items, 242);
  };
  // The dialog's button spans columns 30..38 on row 20. After the grid is cleared, the tab header
  // at (30, 3) is no longer an item and must stay unhighlighted.
  app.pointer = app::PointerPosition{31, 20};
  const Buffer buffer = draw_frame(terminal_80x40);
  EXPECT_EQ(buffer.at(30, 20).bg, Color::indexed(237));
  EXPECT_EQ(buffer.at(38, 20).bg, Color::indexed(237));
  EXPECT_EQ(buffer.at(30, 3).bg, Color{});
}

}  // namespace
}  // namespace orbelin::tui

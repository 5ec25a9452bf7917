#include "orbelin-tui/app/run_loop/run_loop.hpp"

#include <gtest/gtest.h>

#include <cerrno>  // EIO
#include <string>  // std::string
#include <vector>  // std::vector

#include "orbelin-tui/app/run_loop/scripted_terminal.hpp"
#include "platform/tui/frame_writer.hpp"

namespace orbelin::app {
namespace {

using testing::ScriptedTerminal;
using tunnel::TunnelState;

constexpr ActionId kPageButton = 5;
constexpr ActionId kDialogButton = 99;
constexpr ActionId kOpensConfirmation = 6;

/// What the drawer saw at each frame.
struct Frame {
  std::optional<ActionId> focus;
  Dialog dialog;
};

/// The run loop over a scripted terminal, with a drawer that registers one
/// page button, or only the dialog's button while a dialog is open.
struct LoopHarness {
  ScriptedTerminal terminal;
  toolkit::Terminal frames{toolkit::Rect{0, 0, 80, 24}};
  App app;
  LoopServices services;
  std::vector<Frame> drawn;
  std::pair<runtime::BoundedSender<integration::DaemonUpdate>, runtime::Receiver<integration::DaemonUpdate>> updates =
      runtime::bounded_channel<integration::DaemonUpdate>(integration::kEventChannelCapacity);
  std::pair<runtime::BoundedSender<integration::LogEntry>, runtime::Receiver<integration::LogEntry>> logs =
      runtime::bounded_channel<integration::LogEntry>(integration::kLogChannelCapacity);

  LoopHarness() {
    // A fresh camera animates for its first tenth of a second; these passes
    // start from a camera at rest.
    app.globe_camera.start -= std::chrono::hours{1};
    services.draw = [this](App& drawn_app, const tui::ModalSlot&, const Dialog& dialog, toolkit::Buffer& buffer,
                           FocusGrid& grid) {
      drawn.push_back(Frame{drawn_app.focus, dialog});
      buffer.set_string(0, 0, "frame", {});
      if (dialog.is_open()) {
        grid.push_item(FocusItem{kDialogButton, {10, 10, 5, 1}, FocusKind::Button});
      } else {
        grid.push_item(FocusItem{kPageButton, {0, 2, 5, 1}, FocusKind::Button});
        grid.push_item(FocusItem{kOpensConfirmation, {6, 2, 5, 1}, FocusKind::Button});
      }
    };
  }

  /// A drawer of the page button alone that sets `quit` while drawing frame `n`.
  void quit_at_frame(std::size_t n) {
    services.draw = [this, n](App& drawn_app, const tui::ModalSlot&, const Dialog&, toolkit::Buffer&, FocusGrid& grid) {
      grid.push_item(FocusItem{kPageButton, {0, 0, 1, 1}, FocusKind::Button});
      drawn.push_back(Frame{drawn_app.focus, {}});
      if (drawn.size() == n) drawn_app.quit = true;
    };
  }

  std::expected<void, term::TermError> run() {
    runtime::Receiver<std::string> notifications = std::move(*app.notify_receiver);
    app.notify_receiver.reset();
    return run_passes(LoopTerminal{.os = &terminal,
                                    .input_fd = ScriptedTerminal::kInputFd,
                                    .output_fd = ScriptedTerminal::kOutputFd,
                                    .resize_fd = ScriptedTerminal::kResizeFd,
                                    .frames = &frames}, app,
                      services, &updates.second, logs.second, std::move(notifications));
  }
};

integration::LogEntry daemon_line(std::string text) {
  return integration::LogEntry{integration::LogEntry::Daemon{std::move(text), {}}};
}

TEST(RunLoop, QuitEndsTheLoopBeforeAQueuedUpdateIsApplied) {
  LoopHarness h;
  h.app.focus = kPageButton;
  ASSERT_TRUE(h.updates.first.send(TunnelState{TunnelState::Connected{}}).has_value());
  h.terminal.base.reads.push_back("q");
  ASSERT_TRUE(h.run().has_value());
  EXPECT_TRUE(h.app.quit);
  EXPECT_FALSE(h.app.tunnel_state.has_value());
  EXPECT_EQ(h.drawn.size(), 1U) << "nothing is drawn once quit is set";
}

TEST(RunLoop, EachItemIsOnePassAndAMovedFocusIsDrawnAgain) {
  LoopHarness h;
  ASSERT_TRUE(h.logs.first.send(daemon_line("one")).has_value());
  ASSERT_TRUE(h.updates.first.send(TunnelState{TunnelState::Connected{}}).has_value());
  ASSERT_TRUE(h.run().has_value());  // the input ends after the two items

  // Pass 1: the repair finds the first item, so the frame is drawn twice;
  // passes 2 and 3 (after the update, after the log line) once each.
  ASSERT_EQ(h.drawn.size(), 4U);
  EXPECT_EQ(h.drawn[0].focus, std::nullopt);
  EXPECT_EQ(h.drawn[1].focus, kPageButton);
  EXPECT_EQ(h.app.tunnel_state, (TunnelState{TunnelState::Connected{}}));
  ASSERT_EQ(h.app.logs.size(), 1U);
  EXPECT_EQ(h.app.logs[0], daemon_line("one"));
  EXPECT_TRUE(h.terminal.written().find("frame") != std::string::npos);
  EXPECT_EQ(h.app.focus_grid.rows().size(), 1U) << "the last frame's items are installed";
}

TEST(RunLoop, FullLogRingDropsItsOldestEntry) {
  LoopHarness h;
  for (std::size_t i = 0; i < LogRing::kCapacity; ++i) h.app.logs.push(daemon_line(std::to_string(i)));
  ASSERT_TRUE(h.logs.first.send(daemon_line("newest")).has_value());
  ASSERT_TRUE(h.run().has_value());
  ASSERT_EQ(h.app.logs.size(), LogRing::kCapacity);
  EXPECT_EQ(h.app.logs[0], daemon_line("1"));
  EXPECT_EQ(h.app.logs[LogRing::kCapacity - 1], daemon_line("newest"));
}

TEST(RunLoop, NotificationsReplaceAConfirmationAndDismissRestoresTheFocusBeforeIt) {
  LoopHarness h;
  h.app.focus = kOpensConfirmation;
  int confirmed = 0;
  h.services.input.activate = [&](ActionId id, App& app, tui::ModalSlot&, Dialog& dialog) {
    if (id == kOpensConfirmation) {
      dialog.open_confirmation(app, "Log out", "Sure?", ConfirmAction{ConfirmAction::Logout{}});
      app.notify("first");
      app.notify("second");
    } else if (id == kDialogButton) {
      if (std::holds_alternative<Dialog::Confirm>(dialog.value)) ++confirmed;
      dialog.close(app);
    }
  };
  h.terminal.base.reads.push_back("\r");
  // A left click on the dialog's button at column 12, row 10 (1-based in the report).
  h.terminal.script.push_back([&] { h.terminal.base.reads.push_back("\x1b[<0;13;11M"); });
  ASSERT_TRUE(h.run().has_value());

  std::vector<std::string> texts;
  for (const Frame& frame : h.drawn) {
    if (const auto* note = std::get_if<Dialog::Notification>(&frame.dialog.value)) texts.push_back(note->text);
  }
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), "second");
  EXPECT_EQ(confirmed, 0) << "a replaced confirmation never runs";
  EXPECT_FALSE(h.drawn.back().dialog.is_open());
  EXPECT_EQ(h.app.focus, kOpensConfirmation);
}

TEST(RunLoop, TheModalSlotIsLentToKeysAndFramesAndADialogOpensAboveIt) {
  LoopHarness h;
  h.app.focus = kPageButton;
  std::vector<bool> modal_drawn;
  h.services.draw = [&, page = h.services.draw](App& app, const tui::ModalSlot& modal, const Dialog& dialog,
                                                toolkit::Buffer& buffer, FocusGrid& grid) {
    modal_drawn.push_back(modal.has_value());
    page(app, modal, dialog, buffer, grid);
  };
  h.services.input.activate = [&](ActionId id, App& app, tui::ModalSlot& modal, Dialog& dialog) {
    if (id == kPageButton) modal = tui::Modal{tui::Modal::Voucher{}};
    if (id == kDialogButton) dialog.close(app);
  };
  std::string typed;
  h.services.input.modal_key = [&](const term::KeyEvent& key, App& app, tui::ModalSlot&) {
    if (key.code == term::KeyCode::Char) typed += static_cast<char>(key.character);
    if (key.code == term::KeyCode::Enter) app.notify("rejected");  // as a refused submission posts
  };
  h.terminal.base.reads.push_back("\r");  // opens the modal
  h.terminal.script.push_back([&] { h.terminal.base.reads.push_back("q1\r"); });
  // The notification is open now: keys go to it, and Enter on its button dismisses it.
  h.terminal.script.push_back([&] { h.terminal.base.reads.push_back("2\r"); });
  h.terminal.script.push_back([&] { h.terminal.base.reads.push_back("3"); });
  ASSERT_TRUE(h.run().has_value());

  EXPECT_EQ(typed, "q13") << "\"q\" is text in a modal; the dialog above it took \"2\"";
  EXPECT_FALSE(h.app.quit);
  EXPECT_EQ(h.app.root_page, Page::Status) << "\"2\" did not switch tabs under the dialog";
  ASSERT_FALSE(modal_drawn.empty());
  EXPECT_FALSE(modal_drawn.front());
  EXPECT_TRUE(modal_drawn.back());
  EXPECT_FALSE(h.drawn.back().dialog.is_open());
}

TEST(RunLoop, IdleScreenIsNotRedrawn) {
  LoopHarness h;
  ASSERT_TRUE(h.run().has_value());
  EXPECT_EQ(h.drawn.size(), 2U) << "the first pass only, with its focus redraw";
}

TEST(RunLoop, TicksKeepFramesComingWhileTheTunnelIsConnecting) {
  LoopHarness h;
  h.app.focus = kPageButton;
  h.app.tunnel_state = TunnelState{TunnelState::Connecting{}};
  h.terminal.sleep_when_idle = true;
  h.quit_at_frame(4);
  ASSERT_TRUE(h.run().has_value());
  EXPECT_EQ(h.drawn.size(), 4U);
}

TEST(RunLoop, CameraFlightKeepsTheTickAndTheCameraIsUpdatedEachPass) {
  LoopHarness h;
  h.app.focus = kPageButton;
  h.terminal.sleep_when_idle = true;
  int camera_updates = 0;
  h.services.update_camera = [&](App&) { ++camera_updates; };
  // A flight that starts later than now counts as just started.
  h.app.globe_camera.start = LoopClock::now() + std::chrono::hours{1};
  h.quit_at_frame(3);
  ASSERT_TRUE(h.run().has_value());
  EXPECT_EQ(h.drawn.size(), 3U);
  EXPECT_EQ(camera_updates, 3);
}

TEST(RunLoop, AResizeStartsFramesOfTheNewSize) {
  LoopHarness h;
  h.terminal.script.push_back([&] {
    h.terminal.base.size = {100, 40};
    h.terminal.resize_pending = true;
  });
  ASSERT_TRUE(h.run().has_value());
  EXPECT_EQ(h.frames.area(), (toolkit::Rect{0, 0, 100, 40}));
}

// Shrunk and grown back before the loop looked: the size is the one drawn last, but the
// terminal may have dropped the cells it lost, so the whole frame is written again.
TEST(RunLoop, AResizeToTheSameSizeRepaintsTheWholeFrame) {
  LoopHarness h;
  h.terminal.script.push_back([&] { h.terminal.resize_pending = true; });
  ASSERT_TRUE(h.run().has_value());
  const std::string whole_frame = "\x1b[?25l\x1b[2J\x1b[1;1Hframe";
  const std::string written = h.terminal.written();
  const std::size_t first = written.find(whole_frame);
  ASSERT_NE(first, std::string::npos) << written;
  EXPECT_NE(written.find(whole_frame, first + 1), std::string::npos) << written;
  EXPECT_EQ(h.frames.area(), (toolkit::Rect{0, 0, 80, 24}));
}

// Each write is a whole frame that ends with the frame end, even one that holds only the
// clear (a terminal without cells), so that a reader of the output can tell it is whole.
TEST(RunLoop, EveryFrameWrittenEndsWithTheFrameEnd) {
  LoopHarness h;
  for (const term::WindowSize size : {term::WindowSize{0, 24}, term::WindowSize{80, 24}}) {
    h.terminal.script.push_back([&h, size] {
      h.terminal.base.size = size;
      h.terminal.resize_pending = true;
    });
  }
  ASSERT_TRUE(h.run().has_value());
  const std::vector<std::string> writes = h.terminal.base.writes(ScriptedTerminal::kOutputFd);
  ASSERT_EQ(writes.size(), 3U) << h.terminal.written();
  EXPECT_EQ(writes[1], "\x1b[?25l\x1b[2J\x1b[0m");
  for (const std::string& frame : writes) EXPECT_TRUE(frame.ends_with(toolkit::kFrameEnd)) << frame;
}

TEST(RunLoop, FailedFrameWriteEndsTheLoopWithItsError) {
  LoopHarness h;
  h.terminal.base.fail_next(term::FakeSystemCalls::Call::Write, EIO);
  h.terminal.base.reads.push_back("x");
  const auto result = h.run();
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error(), (term::TermError{term::TermOp::Write, EIO}));
  EXPECT_EQ(h.drawn.size(), 1U);
}

TEST(RunLoop, DeviceUpdateRunsTheAccountFollowUpThroughTheServices) {
  LoopHarness h;
  std::vector<std::string> asked;
  h.services.updates.get_account_data =
      [&](std::string_view number) -> std::expected<types::AccountData, integration::CallError> {
    asked.emplace_back(number);
    return types::AccountData{"acc", {}};
  };
  types::DeviceState::LoggedIn in;
  in.account_and_device.account_number = "1111";
  ASSERT_TRUE(h.updates.first.send(types::DeviceState{in}).has_value());
  ASSERT_TRUE(h.run().has_value());
  EXPECT_EQ(asked, std::vector<std::string>{"1111"});
  EXPECT_EQ(h.app.account.account_data, (types::AccountData{"acc", {}}));
}

}  // namespace
}  // namespace orbelin::app

/*
 * Tests terminal selection and descriptor ownership against a fake of the system calls whose log
 * records each call. It also tests the resize signal, both with a real SIGWINCH and with an
 * injected failure.
 */
#include "platform/term/terminal_device.hpp"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>

#include "platform/term/fake_system_calls.hpp"
#include "platform/term/resize_signal.hpp"
#include "platform/term/size.hpp"

namespace orbelin::term {
namespace {

using Call = FakeSystemCalls::Call;

TEST(TerminalDevice, StandardInputWhenItIsATerminalElseTheControllingTerminal) {
  FakeSystemCalls os;
  {
    auto device = TerminalDevice::open(os, 0);
    ASSERT_TRUE(device.has_value());
    EXPECT_EQ(device->fd(), 0);
  }
  EXPECT_TRUE(os.log.empty());  // standard input is neither opened nor closed

  // Only descriptor 1 counts as a terminal now, so descriptor 0 is passed over and the controlling
  // terminal is opened.
  os.terminals = {1};
  {
    auto device = TerminalDevice::open(os, 0);
    ASSERT_TRUE(device.has_value());
    EXPECT_EQ(device->fd(), os.opened_terminal_fd);
    EXPECT_EQ(os.opened_path, "/dev/tty");
    TerminalDevice moved = std::move(*device);
  }
  // Closed once, by the device it moved to.
  ASSERT_EQ(os.log.size(), 2U);
  // The log holds the open and then one close, made by the moved-to device.
  EXPECT_EQ(os.log[1].call, Call::Close);
  EXPECT_EQ(os.log[1].fd, os.opened_terminal_fd);
}

TEST(TerminalDevice, NoControllingTerminalNamesTheDevice) {
  FakeSystemCalls os;
  os.terminals = {};
  // The injected ENXIO comes back unchanged, paired with the operation that failed.
  os.fail_next(Call::OpenTerminal, ENXIO);
  const auto device = TerminalDevice::open(os, 0);
  ASSERT_FALSE(device.has_value());
  EXPECT_EQ(device.error(), (TermError{TermOp::OpenTerminal, ENXIO}));
  EXPECT_EQ(device.error().message(), "cannot open the terminal /dev/tty: No such device or address");
}

TEST(ResizeSignal, ARealSignalMakesTheDescriptorReadableOnce) {
  SystemCalls& os = system_calls();
  // The signal is blocked first, so the raised one stays pending for the descriptor to report.
  block_resize_signal();
  auto signal = ResizeSignal::open(os);
  ASSERT_TRUE(signal.has_value()) << signal.error().message();
  EXPECT_FALSE(drain_resize_signal(os, signal->fd()));

  ASSERT_EQ(::raise(SIGWINCH), 0);
  pollfd p{.fd = signal->fd(), .events = POLLIN, .revents = 0};
  // Waits up to ten seconds for the signal. After one drain, a zero-timeout poll finds nothing
  // left.
  ASSERT_EQ(os.poll(std::span(&p, 1), 10'000), 1);
  EXPECT_TRUE(drain_resize_signal(os, signal->fd()));
  EXPECT_FALSE(drain_resize_signal(os, signal->fd()));
  EXPECT_EQ(os.poll(std::span(&p, 1), 0), 0);
}

TEST(ResizeSignal, FailureToWatchIsATerminalError) {
  FakeSystemCalls os;
  os.fail_next(Call::OpenResizeSignal, EMFILE);
  const auto signal = ResizeSignal::open(os);
  ASSERT_FALSE(signal.has_value());
  EXPECT_EQ(signal.error().message(), "cannot watch the terminal size: Too many open files");
}

}  // namespace
}  // namespace orbelin::term

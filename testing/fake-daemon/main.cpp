// orbelin-fake-daemon: serves a built-in demo state on a Unix socket until SIGINT or SIGTERM.

#include <signal.h>  // sigtimedwait, pthread_sigmask
#include <unistd.h>  // close

#include <chrono>  // std::chrono::system_clock
#include <cstdio>  // std::printf, std::fprintf
#include <ctime>   // std::time, timespec
#include <string>  // std::string

#include <CLI/CLI.hpp>  // CLI::App

#include "testing/fake-daemon/demo_daemon.hpp"
#include "testing/fake-daemon/raw_client.hpp"

namespace {

using orbelin::testing::DemoStart;

// True when something accepts connections at `path`: then it is not ours to replace.
bool someone_listens(const std::string& path) {
  auto fd = orbelin::testing::connect_unix_socket(path);
  if (!fd) return false;
  ::close(*fd);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Block the stop signals before any thread exists, so every thread inherits the mask
  // and the main loop alone takes them with sigtimedwait.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  CLI::App app{"Serves a demo state of the Orbelin daemon's management interface on a Unix socket."};
  std::string socket_path = "/tmp/orbelin-demo.sock";
  std::string scenario_name = "connected";
  app.add_option("-s,--socket-path", socket_path, "Unix socket to listen on (at most 107 bytes)")
      ->envname("ORBELIN_RPC_SOCKET_PATH")
      ->capture_default_str();
  app.add_option("--scenario", scenario_name, "Start state of the demo")
      ->check(CLI::IsMember({"connected", "disconnected", "logged-out"}))
      ->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  if (someone_listens(socket_path)) {
    std::fprintf(stderr, "orbelin-fake-daemon: something already listens on %s\n", socket_path.c_str());
    return 1;
  }

  orbelin::testing::FakeDaemon daemon;
  const DemoStart start = orbelin::testing::demo_start_from_name(scenario_name).value_or(DemoStart::Connected);
  orbelin::testing::DemoDaemon demo(daemon, orbelin::testing::build_demo_scenario(std::time(nullptr), start));
  if (auto started = daemon.start(socket_path); !started) {
    std::fprintf(stderr, "orbelin-fake-daemon: %s\n", started.error().c_str());
    return 1;
  }
  std::printf("orbelin-fake-daemon: serving the %s demo on %s (Ctrl-C stops)\n", scenario_name.c_str(),
              socket_path.c_str());
  std::fflush(stdout);

  const timespec tick{0, 100'000'000};
  for (;;) {
    demo.tick(std::chrono::system_clock::now());
    const int signal = sigtimedwait(&stop_signals, nullptr, &tick);
    if (signal == SIGINT || signal == SIGTERM) break;
  }
  daemon.stop();
  return 0;
}

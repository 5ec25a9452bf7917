// The real orbelin-tui under a pseudo-terminal against the demo daemon: how long it takes to
// start, how much memory it holds, and what it costs while it waits or animates.
//
//   version            exec of `orbelin-tui --version` to its exit; peak RSS
//   first_frame        exec to the first frame on screen (the box title); peak RSS
//   rest               nothing animates, the daemon is silent
//   spinner            the tunnel stays Connecting: only the spinner turns
//   globe_flight       the tunnel's location changes every second: the globe flies all the time
//   logs_flood         the Logs page open while the daemon logs 1,000 lines a second
//
// The scenarios measure a window of ORBELIN_PROBE_SECONDS (10 by default) after the program
// settled. Wake-ups are voluntary context switches (each is one sleep ended); `writes` are
// the main thread's write calls, about one per frame. Per-thread figures go to stderr.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>       // std::array
#include <chrono>      // std::chrono
#include <cstdio>      // std::fprintf
#include <cstdlib>     // std::getenv, std::strtod
#include <ctime>       // std::time
#include <filesystem>  // std::filesystem::directory_iterator
#include <fstream>     // std::ifstream
#include <functional>  // std::function
#include <map>         // std::map
#include <memory>      // std::unique_ptr
#include <optional>    // std::optional
#include <sstream>     // std::istringstream
#include <string>      // std::string
#include <thread>      // std::jthread
#include <vector>      // std::vector

#include <fmt/format.h>

#include "testing/fake-daemon/demo_daemon.hpp"
#include "testing/fake-daemon/demo_scenario.hpp"
#include "testing/fake-daemon/fake_daemon.hpp"
#include "testing/fake-daemon/socket_dir.hpp"
#include "testing/pty/pty_harness.hpp"

namespace {

namespace mi = orbelin_daemon::management_interface;
using orbelin::testing::Method;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The pseudo-terminal size the program is started with.
constexpr std::uint16_t kColumns = 120;
constexpr std::uint16_t kRows = 40;
// Its appearance in the program's output counts as the first frame.
constexpr std::string_view kTitle = "orbelin-tui";
// Long enough for the start-up camera flight (1.1 s) to end.
constexpr auto kSettle = 2s;

// Unparsable text makes strtod return 0, and zero, negative or NaN all fall back to 10 s; "2.5"
// gives 2500 ms.
std::chrono::milliseconds window() {
  const char* text = std::getenv("ORBELIN_PROBE_SECONDS");
  const double seconds = text != nullptr ? std::strtod(text, nullptr) : 10.0;
  return std::chrono::milliseconds(static_cast<long long>((seconds > 0 ? seconds : 10.0) * 1000));
}

// --- /proc readings ---

struct TaskFigures {
  // From comm, with the trailing newline removed.
  std::string name;
  std::uint64_t wake_ups = 0;  // voluntary context switches
  // The first field of schedstat, the time the thread spent on a CPU, in nanoseconds.
  std::uint64_t cpu_ns = 0;
  // syscw from /proc io, the count of write system calls.
  std::uint64_t write_calls = 0;
};

// Parses the decimal number after the first place key occurs; strtoull skips the tab after the
// colon. A missing key, or empty text from an unreadable file, gives 0.
std::uint64_t field_after(const std::string& text, std::string_view key) {
  const std::size_t at = text.find(key);
  if (at == std::string::npos) return 0;
  return std::strtoull(text.c_str() + at + key.size(), nullptr, 10);
}

// An unreadable file gives an empty string, which field_after and strtoull read as 0.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// One entry per thread, keyed by thread id; the error_code overload keeps a process that has
// already ended from throwing when the listing is opened.
std::map<int, TaskFigures> read_tasks(pid_t pid) {
  std::map<int, TaskFigures> tasks;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(fmt::format("/proc/{}/task", pid), error)) {
    const int tid = std::atoi(entry.path().filename().c_str());
    TaskFigures figures;
    figures.name = read_file(entry.path() / "comm");
    if (!figures.name.empty() && figures.name.back() == '\n') figures.name.pop_back();
    figures.wake_ups = field_after(read_file(entry.path() / "status"), "voluntary_ctxt_switches:");
    figures.cpu_ns = std::strtoull(read_file(entry.path() / "schedstat").c_str(), nullptr, 10);
    figures.write_calls = field_after(read_file(entry.path() / "io"), "syscw:");
    tasks[tid] = figures;
  }
  return tasks;
}

// VmHWM is the peak resident set in kB; 20480 kB gives 20.0.
double peak_rss_mb(pid_t pid) {
  return static_cast<double>(field_after(read_file(fmt::format("/proc/{}/status", pid)), "VmHWM:")) / 1024.0;
}

// --- the daemon ---

struct Daemon {
  // Members are destroyed in reverse order, so demo goes before the daemon it was built with, and
  // the socket directory goes last.
  orbelin::testing::SocketDir dir;
  orbelin::testing::FakeDaemon daemon;
  std::unique_ptr<orbelin::testing::DemoDaemon> demo;

  // The demo is attached before start, so it is in place before any client connects.
  explicit Daemon(orbelin::testing::DemoScenario scenario) {
    demo = std::make_unique<orbelin::testing::DemoDaemon>(daemon, std::move(scenario));
  }
  bool start() { return dir.ok() && daemon.start(dir.socket()).has_value(); }
};

// The scenario is built from the current time.
orbelin::testing::DemoScenario demo_scenario() { return orbelin::testing::build_demo_scenario(std::time(nullptr)); }

// Runs the program in a pseudo-terminal of kColumns by kRows with its socket variable set to this
// daemon; on failure the run is marked skipped and null is returned, and every caller returns at
// once.
std::unique_ptr<orbelin::pty::PtyProgram> start_program(Daemon& daemon, benchmark::State& state) {
  auto program = orbelin::pty::PtyProgram::start({.argv = {ORBELIN_TUI_PROGRAM},
                                                  .columns = kColumns,
                                                  .rows = kRows,
                                                  .environment = {"ORBELIN_RPC_SOCKET_PATH=" + daemon.dir.socket()}});
  if (!program) {
    state.SkipWithError(program.error().c_str());
    return nullptr;
  }
  return std::move(*program);
}

// Success only when the program exits with status 0 after q.
bool quit(orbelin::pty::PtyProgram& program) {
  program.type("q");
  return program.wait_exit() == 0;
}

// --- start-up ---

void version(benchmark::State& state) {
  double peak = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    const pid_t pid = ::fork();
    // In the child, stdout goes to /dev/null so the version text does not mix into the benchmark's
    // output; 127 on a failed redirect or exec is caught by the status check.
    if (pid == 0) {
      const int null_fd = ::open("/dev/null", O_WRONLY);
      if (null_fd < 0 || ::dup2(null_fd, 1) < 0) ::_exit(127);
      ::execl(ORBELIN_TUI_PROGRAM, ORBELIN_TUI_PROGRAM, "--version", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    // wait4 gives this child's rusage; ru_maxrss is in kB on Linux, hence the division by 1024.
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    // Manual time, from before the fork to the child being reaped.
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("--version failed");
    peak = std::max(peak, static_cast<double>(usage.ru_maxrss) / 1024.0);
  }
  state.counters["peak_rss_MB"] = peak;
}
// Twenty fixed runs; the time is what SetIterationTime gives, not the loop's.
BENCHMARK(version)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void first_frame(benchmark::State& state) {
  // One daemon serves all five starts of the program.
  Daemon daemon(demo_scenario());
  // SkipWithError returns void, so its result can be returned from this void function.
  if (!daemon.start()) return state.SkipWithError("the demo daemon did not start");
  double peak = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    auto program = start_program(daemon, state);
    if (!program) return;
    if (!program->wait_for_text(kTitle)) return state.SkipWithError("no frame");
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    // Timing has stopped; the program runs 300 ms past its first frame before VmHWM is read.
    program->pump(300ms);
    peak = std::max(peak, peak_rss_mb(program->pid()));
    if (!quit(*program)) return state.SkipWithError("the program did not end with status 0");
  }
  state.counters["peak_rss_MB"] = peak;
}
BENCHMARK(first_frame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// --- the costs of waiting and animating ---

struct Window {
  // Snapshots of every thread before and after the window.
  std::map<int, TaskFigures> before;
  std::map<int, TaskFigures> after;
  std::size_t bytes = 0;
  double seconds = 0;
};

// Measures `program` for the window while `during` (if any) runs on another thread.
Window measure(orbelin::pty::PtyProgram& program, const std::function<void(std::stop_token)>& during) {
  Window w;
  std::jthread load;
  if (during) load = std::jthread(during);
  w.before = read_tasks(program.pid());
  // The program's output is measured by how much it grew during the window.
  const std::size_t bytes_before = program.output().size();
  const auto start = Clock::now();
  program.pump(window());
  w.after = read_tasks(program.pid());
  w.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  w.bytes = program.output().size() - bytes_before;
  return w;
}

// Threads that appear during the window count from zero, and threads that ended before the last
// reading are missing from after and not counted; main_tid is the program's pid, which on Linux is
// its main thread's id.
void report(benchmark::State& state, const char* label, const Window& w, pid_t main_tid) {
  TaskFigures main_delta;
  TaskFigures all;
  std::string threads;
  for (const auto& [tid, now] : w.after) {
    const auto was = w.before.find(tid);
    const TaskFigures old = was != w.before.end() ? was->second : TaskFigures{};
    const TaskFigures delta{now.name, now.wake_ups - old.wake_ups, now.cpu_ns - old.cpu_ns,
                            now.write_calls - old.write_calls};
    if (tid == main_tid) main_delta = delta;
    all.wake_ups += delta.wake_ups;
    all.cpu_ns += delta.cpu_ns;
    // Only threads that woke at least once are listed on stderr.
    if (delta.wake_ups > 0) threads += fmt::format(" {}({})={}", delta.name, tid, delta.wake_ups);
  }
  std::fprintf(stderr, "%s wake-ups per thread:%s\n", label, threads.c_str());
  state.SetIterationTime(w.seconds);
  state.counters["main_wakeups"] = static_cast<double>(main_delta.wake_ups);
  state.counters["all_wakeups"] = static_cast<double>(all.wake_ups);
  state.counters["bytes"] = static_cast<double>(w.bytes);
  state.counters["frames_per_s"] = static_cast<double>(main_delta.write_calls) / w.seconds;
  // ns divided by seconds times 1e7 gives percent of one CPU: 2e9 ns over 10 s gives 20.
  state.counters["cpu_pct"] = static_cast<double>(all.cpu_ns) / (w.seconds * 1e7);
  state.counters["main_cpu_pct"] = static_cast<double>(main_delta.cpu_ns) / (w.seconds * 1e7);
}

// Starts the program on `scenario`, lets it settle after `prepare`, then measures it.
void scenario_run(benchmark::State& state, const char* label, orbelin::testing::DemoScenario scenario,
                  const std::function<void(orbelin::pty::PtyProgram&)>& prepare,
                  const std::function<void(Daemon&, std::stop_token)>& during) {
  // Order matters: first frame, both subscriptions, prepare, the settle, then the window; waiting
  // for the subscriptions keeps the load's first broadcasts from going out before the listeners
  // exist.
  Daemon daemon(std::move(scenario));
  if (!daemon.start()) return state.SkipWithError("the demo daemon did not start");
  for (auto _ : state) {
    auto program = start_program(daemon, state);
    if (!program) return;
    if (!program->wait_for_text(kTitle)) return state.SkipWithError("no frame");
    if (!daemon.daemon.wait_for_subscribers(Method::EventsListen, 1) ||
        !daemon.daemon.wait_for_subscribers(Method::LogListen, 1)) {
      return state.SkipWithError("the listeners did not subscribe");
    }
    if (prepare) prepare(*program);
    program->pump(kSettle);
    // Binds this daemon into `during`; an empty function makes measure start no thread.
    const Window w = measure(*program, during ? [&](std::stop_token stop) { during(daemon, stop); }
                                              : std::function<void(std::stop_token)>{});
    report(state, label, w, program->pid());
    if (!quit(*program)) return state.SkipWithError("the program did not end with status 0");
  }
}

void rest(benchmark::State& state) { scenario_run(state, "rest", demo_scenario(), {}, {}); }
// One run only, since each run lasts the settle plus the whole window.
BENCHMARK(rest)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

void spinner(benchmark::State& state) {
  orbelin::testing::DemoScenario scenario = demo_scenario();
  // The scenario's tunnel state is replaced by the one connected_state builds from the scenario's
  // relays and settings.
  scenario.tunnel_state = orbelin::testing::connected_state(scenario.relay_list, scenario.settings, true);
  scenario_run(state, "spinner", std::move(scenario), {}, {});
}
BENCHMARK(spinner)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

void globe_flight(benchmark::State& state) {
  const orbelin::testing::DemoScenario scenario = demo_scenario();
  // Each event sends this state again with only the location changed.
  const mi::TunnelState connected = scenario.tunnel_state;
  scenario_run(state, "globe_flight", scenario, {}, [connected](Daemon& daemon, std::stop_token stop) {
    // Far-apart places, so that every hop is a long flight.
    constexpr std::array<std::array<double, 2>, 3> kPlaces{{{59.3, 18.1}, {-33.9, 151.2}, {40.7, -74.0}}};
    // hop cycles through the three places 0, 1, 2, 0; the one-second wait is taken as twenty 50 ms
    // sleeps, so a stop request is seen within 50 ms.
    for (std::size_t hop = 0; !stop.stop_requested(); ++hop) {
      mi::DaemonEvent event;
      *event.mutable_tunnel_state() = connected;
      auto* location = event.mutable_tunnel_state()->mutable_connected()->mutable_relay_info()->mutable_location();
      location->set_latitude(kPlaces[hop % kPlaces.size()][0]);
      location->set_longitude(kPlaces[hop % kPlaces.size()][1]);
      daemon.daemon.broadcast(Method::EventsListen, event);
      for (int i = 0; i < 20 && !stop.stop_requested(); ++i) std::this_thread::sleep_for(50ms);
    }
  });
}
BENCHMARK(globe_flight)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

void logs_flood(benchmark::State& state) {
  // The prepare step types "4" before the settle; the daemon then broadcasts log lines for the
  // whole window.
  scenario_run(
      state, "logs_flood", demo_scenario(),
      [](orbelin::pty::PtyProgram& program) { program.type("4"); },
      [](Daemon& daemon, std::stop_token stop) {
        // 1,000 lines a second, in batches of ten.
        std::size_t n = 0;
        // Sleeping until a fixed schedule that moves 10 ms a batch keeps the rate at 10 lines per
        // 10 ms even when broadcasting takes time; a late batch makes sleep_until return at once,
        // so the rate catches up.
        auto next = Clock::now();
        while (!stop.stop_requested()) {
          for (int i = 0; i < 10; ++i, ++n) {
            mi::LogMessage line;
            // n keeps growing, so every line differs from the ones before it.
            line.set_message(fmt::format("[2026-06-01 12:00:00.000][orbelin_daemon::probe][INFO] flood line {} "
                                         "with some words to wrap across the width of the page",
                                         n));
            daemon.daemon.broadcast(Method::LogListen, line);
          }
          next += 10ms;
          std::this_thread::sleep_until(next);
        }
      });
}
BENCHMARK(logs_flood)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

// A fake daemon on a fresh socket, with the client's socket variable pointing at it.
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "orbelin/management/ipc_connector.hpp"
#include "testing/fake-daemon/fake_daemon.hpp"
#include "testing/fake-daemon/socket_dir.hpp"

namespace orbelin::bench {

struct DaemonFixture {
  testing::SocketDir dir;
  testing::FakeDaemon daemon;

  // False (and the benchmark marked skipped) when the daemon could not start.
  bool start(benchmark::State& state) {
    if (!dir.ok() || !daemon.start(dir.socket()).has_value()) {
      state.SkipWithError("the fake daemon did not start");
      return false;
    }
    ::setenv(management::ipc_connector::kSocketPathVariable, dir.socket().c_str(), 1);
    return true;
  }
};

}  // namespace orbelin::bench

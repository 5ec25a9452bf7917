// Test helper: sets ORBELIN_RPC_SOCKET_PATH for one scope.
#pragma once

#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>

#include "orbelin/management/ipc_connector.hpp"

namespace orbelin::management::testing {

// Sets the socket-path variable (or unsets it, for nullopt) and puts the old
// value back at the end of the scope. The environment belongs to the whole
// process, so guards are taken one at a time: a second guard waits until the
// first one is gone. Never hold one while another thread connects.
class ScopedSocketPathEnv {
 public:
  explicit ScopedSocketPathEnv(const std::optional<std::string>& value) : lock_(mutex()) {
    if (const char* old = std::getenv(ipc_connector::kSocketPathVariable)) saved_ = old;
    set(value);
  }
  ~ScopedSocketPathEnv() { set(saved_); }
  ScopedSocketPathEnv(const ScopedSocketPathEnv&) = delete;
  ScopedSocketPathEnv& operator=(const ScopedSocketPathEnv&) = delete;

  // Changes the value while the guard is held.
  void set(const std::optional<std::string>& value) {
    if (value) {
      ::setenv(ipc_connector::kSocketPathVariable, value->c_str(), 1);
    } else {
      ::unsetenv(ipc_connector::kSocketPathVariable);
    }
  }

 private:
  static std::mutex& mutex() {
    static std::mutex instance;
    return instance;
  }
  std::unique_lock<std::mutex> lock_;
  std::optional<std::string> saved_;
};

}  // namespace orbelin::management::testing

// A fresh private directory for test sockets, removed with everything in it at the end.
#pragma once

#include <filesystem>   // std::filesystem::path
#include <string>       // std::string
#include <string_view>  // std::string_view

namespace orbelin::testing {

/// Made under the temporary directory, or under /tmp when that path is too long for
/// socket paths (at most 107 bytes) to fit. Each instance has its own directory, so
/// tests running in parallel never meet. ok() is false when the directory could not be made.
class SocketDir {
 public:
  SocketDir();
  ~SocketDir();
  SocketDir(const SocketDir&) = delete;
  SocketDir& operator=(const SocketDir&) = delete;

  [[nodiscard]] bool ok() const { return !dir_.empty(); }
  [[nodiscard]] const std::filesystem::path& dir() const { return dir_; }
  /// The path of a socket named `name` in the directory.
  [[nodiscard]] std::string socket(std::string_view name = "daemon.sock") const;

 private:
  std::filesystem::path dir_;
};

}  // namespace orbelin::testing

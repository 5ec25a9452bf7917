#include "testing/fake-daemon/socket_dir.hpp"

#include <stdlib.h>  // mkdtemp

#include <system_error>  // std::error_code

namespace orbelin::testing {
namespace {

// Leaves room for the socket's own name under the 107-byte limit.
constexpr std::size_t kLongestBase = 64;

}  // namespace

SocketDir::SocketDir() {
  std::error_code error;
  std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error || base.native().size() > kLongestBase) base = "/tmp";
  std::string pattern = (base / "orbelin-XXXXXX").string();
  if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
}

SocketDir::~SocketDir() {
  if (dir_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

std::string SocketDir::socket(std::string_view name) const { return (dir_ / name).string(); }

}  // namespace orbelin::testing

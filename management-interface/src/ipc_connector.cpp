#include "orbelin/management/ipc_connector.hpp"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <fmt/format.h>

namespace orbelin::management::ipc_connector {

namespace {

static_assert(sizeof(sockaddr_un{}.sun_path) == kMaxSocketPathBytes + 1);

// Closes the descriptor unless released.
class SocketGuard {
 public:
  explicit SocketGuard(int fd) : fd_(fd) {}
  ~SocketGuard() {
    if (fd_ >= 0) ::close(fd_);
  }
  SocketGuard(const SocketGuard&) = delete;
  SocketGuard& operator=(const SocketGuard&) = delete;
  [[nodiscard]] int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// An error or hang-up ends the wait too; SO_ERROR then tells what happened.
bool wait_writable(int fd) {
  pollfd entry{fd, POLLOUT, 0};
  for (;;) {
    const int ready = ::poll(&entry, 1, -1);
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
  }
}

}  // namespace

std::string socket_path() {
  // Raw bytes, checked for nothing: the path is whatever the variable holds.
  if (const char* value = std::getenv(kSocketPathVariable); value != nullptr) return value;
  return std::string(kDefaultSocketPath);
}

std::expected<int, IoError> connect(const std::string& path) {
  if (path.size() > kMaxSocketPathBytes) {
    return std::unexpected(IoError::invalid_input(
        fmt::format("socket path must be at most {} bytes", kMaxSocketPathBytes)));
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), path.size());
  // The empty path gives an address without a name, which connect refuses.
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() +
                                             (path.empty() ? 0 : 1));

  SocketGuard socket{::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)};
  if (socket.get() < 0) return std::unexpected(IoError::from_errno(errno));

  if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), length) != 0) {
    // EAGAIN (the listener's backlog is full) is a failure like any other.
    if (errno != EINPROGRESS) return std::unexpected(IoError::from_errno(errno));
  }
  if (!wait_writable(socket.get())) return std::unexpected(IoError::from_errno(errno));

  int pending = 0;
  socklen_t pending_size = sizeof pending;
  if (::getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &pending, &pending_size) != 0) {
    return std::unexpected(IoError::from_errno(errno));
  }
  if (pending != 0) return std::unexpected(IoError::from_errno(pending));
  return socket.release();
}

}  // namespace orbelin::management::ipc_connector

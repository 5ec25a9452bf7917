#pragma once

#include <optional>
#include <string>
#include <utility>

#include "orbelin/management/error_link.hpp"
#include "orbelin/management/io_error.hpp"

namespace orbelin::management {

// A failure to open the connection to the daemon or to set up HTTP/2 on it,
// with the OS error underneath when there is one.
class TransportError final : public ErrorLink {
 public:
  // "transport error" caused by the OS error of the socket connect.
  [[nodiscard]] static TransportError from_io(IoError io);
  // A failure described by the transport alone, without an OS error.
  [[nodiscard]] static TransportError with_text(std::string text);

  [[nodiscard]] const std::optional<IoError>& io_error() const { return io_; }

  [[nodiscard]] std::string display() const override;
  [[nodiscard]] std::string debug() const override;
  [[nodiscard]] const ErrorLink* cause() const override;

 private:
  TransportError(std::string text, std::optional<IoError> io)
      : text_(std::move(text)), io_(std::move(io)) {}
  std::string text_;
  std::optional<IoError> io_;
};

}  // namespace orbelin::management

// Test helpers for the RpcClient operations: a fake daemon on a private socket
// with a client connected to it, and readers of call errors.
#pragma once

#include <gtest/gtest.h>

#include <optional>  // std::optional
#include <string>    // std::string
#include <utility>   // std::move
#include <vector>    // std::vector

#include "management-interface/test_support/socket_path_env.hpp"
#include "orbelin-tui/integration/rpc.hpp"
#include "testing/fake-daemon/fake_daemon.hpp"
#include "testing/fake-daemon/socket_dir.hpp"

namespace orbelin::integration::testing {

using FakeMethod = orbelin::testing::Method;

class DaemonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    ASSERT_TRUE(daemon_.start(path_).has_value());
    std::expected<RpcClient, CallError> client = RpcClient::connect();
    ASSERT_TRUE(client.has_value()) << client.error().debug();
    rpc_.emplace(std::move(*client));
  }

  RpcClient& rpc() { return *rpc_; }

  // The methods of every request the daemon received, in arrival order.
  [[nodiscard]] std::vector<FakeMethod> methods_called() const {
    std::vector<FakeMethod> methods;
    for (const auto& request : daemon_.requests())
      methods.push_back(request.method.value_or(FakeMethod{}));
    return methods;
  }

  // The requests of `method` decoded as `Message`, in arrival order; empty when one of
  // them does not decode.
  template <class Message>
  [[nodiscard]] std::vector<Message> sent(FakeMethod method) const {
    return daemon_.requests_as<Message>(method).value_or(std::vector<Message>{});
  }

  orbelin::testing::SocketDir dir_;
  std::string path_ = dir_.socket();
  orbelin::testing::FakeDaemon daemon_;
  management::testing::ScopedSocketPathEnv env_{path_};
  std::optional<RpcClient> rpc_;
};

// The error of a failed result; none for a success.
template <class T>
[[nodiscard]] std::optional<CallError> error_of(const std::expected<T, CallError>& result) {
  if (result) return std::nullopt;
  return result.error();
}

// The kind of the daemon's error under an Rpc call error; none for Validation.
[[nodiscard]] inline std::optional<management::ManagementErrorKind> error_kind(
    const CallError& error) {
  if (const management::ManagementError* rpc = error.rpc_error()) return rpc->kind();
  return std::nullopt;
}

// The status code under an Rpc call error holding a status.
[[nodiscard]] inline std::optional<management::StatusCode> status_code(const CallError& error) {
  const management::ManagementError* rpc = error.rpc_error();
  if (rpc == nullptr || rpc->status() == nullptr) return std::nullopt;
  return rpc->status()->code;
}

// The text of the conversion error under an InvalidResponse call error.
[[nodiscard]] inline std::optional<std::string> conversion_text(const CallError& error) {
  const management::ManagementError* rpc = error.rpc_error();
  if (rpc == nullptr || rpc->conversion_error() == nullptr) return std::nullopt;
  return rpc->conversion_error()->text();
}

}  // namespace orbelin::integration::testing

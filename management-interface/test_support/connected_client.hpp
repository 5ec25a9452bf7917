// Test fixture: a fake daemon on a socket of its own, the socket-path variable
// pointing at it, and a ManagementClient connected to it.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "management-interface/test_support/socket_path_env.hpp"
#include "orbelin/management/client.hpp"
#include "testing/fake-daemon/fake_daemon.hpp"
#include "testing/fake-daemon/socket_dir.hpp"

namespace orbelin::management::testing {

class ConnectedClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    ASSERT_TRUE(daemon_.start(path_).has_value());
    std::expected<ManagementClient, ManagementError> client = ManagementClient::connect();
    ASSERT_TRUE(client.has_value()) << client.error().debug();
    client_.emplace(std::move(*client));
  }

  ManagementClient& client() { return *client_; }

  orbelin::testing::SocketDir dir_;
  std::string path_ = dir_.socket();
  orbelin::testing::FakeDaemon daemon_;
  ScopedSocketPathEnv env_{path_};
  std::optional<ManagementClient> client_;
};

}  // namespace orbelin::management::testing

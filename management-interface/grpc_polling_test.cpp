#include "orbelin/management/grpc_polling.hpp"

#include <gtest/gtest.h>

#include <cstdlib>  // ::getenv, ::setenv, ::unsetenv
#include <string>   // std::string

namespace orbelin::management {
namespace {

TEST(GrpcPolling, ChoosesPollUnlessTheEnvironmentNamesAnEngine) {
  ::unsetenv(kGrpcPollStrategyVariable);
  choose_grpc_polling();
  ASSERT_NE(::getenv(kGrpcPollStrategyVariable), nullptr);
  EXPECT_EQ(std::string(::getenv(kGrpcPollStrategyVariable)), "poll");

  ::setenv(kGrpcPollStrategyVariable, "epoll1", 1);
  choose_grpc_polling();
  EXPECT_EQ(std::string(::getenv(kGrpcPollStrategyVariable)), "epoll1");
  ::unsetenv(kGrpcPollStrategyVariable);
}

}  // namespace
}  // namespace orbelin::management

/*
 * Checks the shared method table against the service it mirrors: the count and order of the
 * methods, which of them stream, that every path maps back to its method, and that near-miss paths
 * map to none.
 */
#include "testing/fake-daemon/method_table.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace orbelin::testing {
namespace {

TEST(MethodTable, HoldsTheFortyOneMethodsInDeclarationOrder) {
  ASSERT_EQ(methods().size(), 41u);
  EXPECT_EQ(methods().front().name, "ConnectTunnel");
  EXPECT_EQ(methods()[11].name, "SetAllowLan");
  EXPECT_EQ(methods().back().name, "LogListen");

  std::set<std::string_view> names;
  std::set<std::string_view> streams;
  for (const MethodInfo& info : methods()) {
    names.insert(info.name);
    if (info.kind == MethodKind::ServerStream) streams.insert(info.name);
  }
  // A set of 41 names proves no two rows share a name, so a path can never match two methods.
  EXPECT_EQ(names.size(), 41u);
  EXPECT_EQ(streams, (std::set<std::string_view>{"EventsListen", "GetSplitTunnelProcesses", "LogListen"}));
}

TEST(MethodTable, PathsRoundTrip) {
  EXPECT_EQ(std::string(method_path(Method::SetAllowLan)),
            "/orbelin_daemon.management_interface.ManagementService/SetAllowLan");
  for (const MethodInfo& info : methods()) {
    SCOPED_TRACE(std::string(info.name));
    // Converting each method to its path and back must return the same method.
    EXPECT_EQ(method_from_path(method_path(info.method)), info.method);
  }
}

TEST(MethodTable, ForeignPathsNameNoMethod) {
  // Each entry misses in a different way: empty, no prefix, an empty name, the wrong case, a
  // trailing extra character, or another service.
  const char* const foreign[] = {
      "",
      "SetAllowLan",
      "/orbelin_daemon.management_interface.ManagementService/",
      "/orbelin_daemon.management_interface.ManagementService/setAllowLan",
      "/orbelin_daemon.management_interface.ManagementService/SetAllowLanX",
      "/other.Service/SetAllowLan",
  };
  for (const char* path : foreign) {
    SCOPED_TRACE(path);
    EXPECT_EQ(method_from_path(path), std::nullopt);
  }
}

}  // namespace
}  // namespace orbelin::testing

/*
 * Tests the client's settings calls against the fake daemon through the shared connected-client
 * fixture. `get_settings_raw` hands back the daemon's protobuf message unchanged, while
 * `get_settings` converts it and `get_current_api_access_method` converts one access-method entry.
 * A conversion failure becomes an InvalidResponse error with a two-step cause chain, and a failure
 * status from the daemon stays an Rpc error carrying that status.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <google/protobuf/util/message_differencer.h>

#include "management-interface/test_support/connected_client.hpp"
#include "orbelin/management/client.hpp"
#include "testing/fake-daemon/demo_scenario.hpp"
#include "testing/fake-daemon/fake_daemon.hpp"
#include "testing/fake-daemon/socket_dir.hpp"

namespace orbelin::management {
namespace {

namespace mi = orbelin_daemon::management_interface;
using FakeMethod = orbelin::testing::Method;
using Kind = ManagementErrorKind;
using Texts = std::vector<std::string>;

using SettingsCallTest = orbelin::management::testing::ConnectedClientTest;

TEST_F(SettingsCallTest, GetSettingsConvertsTheReply) {
  const mi::Settings demo = orbelin::testing::build_demo_settings();
  daemon_.set_reply(FakeMethod::GetSettings, demo);

  const auto raw = client().get_settings_raw();
  ASSERT_TRUE(raw.has_value()) << raw.error().debug();
  // MessageDifferencer compares every field of the two messages, so any field dropped or changed
  // on the raw path would fail this check.
  EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(*raw, demo));

  const auto settings = client().get_settings();
  ASSERT_TRUE(settings.has_value()) << settings.error().debug();
  EXPECT_EQ(settings->allow_lan, demo.allow_lan());
  EXPECT_EQ(settings->api_access_methods.custom.size(), static_cast<std::size_t>(demo.api_access_methods().custom_size()));
  // The converted settings always have empty recents, whatever the demo message holds.
  EXPECT_EQ(settings->recents, std::vector<types::Recent>{});  // left to the tolerant reader

  // Both calls send the empty request.
  for (const auto& request : daemon_.requests()) EXPECT_EQ(request.bytes, "");
}

// Clearing tunnel options keeps the message decodable but leaves out something `get_settings`
// requires.
TEST_F(SettingsCallTest, SettingsThatDoNotConvertFailWithInvalidResponse) {
  mi::Settings broken = orbelin::testing::build_demo_settings();
  broken.clear_tunnel_options();
  daemon_.set_reply(FakeMethod::GetSettings, broken);

  // The raw message is handed over as it came, for the tolerant reader.
  const auto raw = client().get_settings_raw();
  ASSERT_TRUE(raw.has_value());
  EXPECT_FALSE(raw->has_tunnel_options());

  const auto settings = client().get_settings();
  ASSERT_FALSE(settings.has_value());
  EXPECT_EQ(settings.error().kind(), Kind::InvalidResponse);
  EXPECT_EQ(error_chain(settings.error()),
            (Texts{"Failed to parse gRPC response", "Invalid argument for type conversion: missing tunnel options"}));
}

TEST_F(SettingsCallTest, FailureStatusesStayRpcErrors) {
  // The final argument lets the next two calls fail, so both the raw and the converted call get
  // the same status.
  daemon_.fail_next(FakeMethod::GetSettings, grpc::StatusCode::UNAVAILABLE, "no settings", 2);
  const auto raw = client().get_settings_raw();
  const auto converted = client().get_settings();
  ASSERT_FALSE(raw.has_value());
  ASSERT_FALSE(converted.has_value());
  for (const ManagementError* error : {&raw.error(), &converted.error()}) {
    ASSERT_EQ(error->kind(), Kind::Rpc);
    EXPECT_EQ(*error->status(), (RpcStatus{StatusCode::Unavailable, "no settings"}));
  }
}

TEST_F(SettingsCallTest, GetCurrentApiAccessMethodConvertsTheReply) {
  const mi::AccessMethodSetting current =
      orbelin::testing::build_demo_scenario(1'700'000'000).current_access_method;
  daemon_.set_reply(FakeMethod::GetCurrentApiAccessMethod, current);
  const auto method = client().get_current_api_access_method();
  ASSERT_TRUE(method.has_value()) << method.error().debug();
  EXPECT_EQ(method->name, current.name());
  // Both ids are compared as UUIDs printed in the same form, so a difference in how the daemon
  // spells the id text cannot fail the check.
  EXPECT_EQ(display(method->id), text::Uuid::parse(current.id().value())->to_string());

  mi::AccessMethodSetting without_id = current;
  without_id.clear_id();
  // Without an id the entry cannot be converted, and the call reports InvalidResponse instead of
  // returning a partial method.
  daemon_.set_reply(FakeMethod::GetCurrentApiAccessMethod, without_id);
  const auto refused = client().get_current_api_access_method();
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().kind(), Kind::InvalidResponse);
  EXPECT_EQ(error_chain(refused.error()),
            (Texts{"Failed to parse gRPC response",
                   "Invalid argument for type conversion: Could not deserialize Access Method from protobuf"}));

  daemon_.fail_next(FakeMethod::GetCurrentApiAccessMethod, grpc::StatusCode::UNAVAILABLE, "gone");
  const auto failed = client().get_current_api_access_method();
  ASSERT_FALSE(failed.has_value());
  ASSERT_EQ(failed.error().kind(), Kind::Rpc);
  EXPECT_EQ(failed.error().status()->code, StatusCode::Unavailable);
}

}  // namespace
}  // namespace orbelin::management

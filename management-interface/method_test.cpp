/*
 * Tests that the client's method table and status mapping agree with the generated
 * ManagementService descriptor. The first test walks the descriptor's methods by position and
 * compares each with the Method enum value of the same ordinal: name, full path and streaming
 * kind. The other tests feed RpcStatus values through error_from_status. Methods with a mapping of
 * their own must turn chosen codes into payload-less variants. Every other method must return Rpc
 * carrying the status unchanged.
 */
#include "orbelin/management/method.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include <google/protobuf/descriptor.h>
#include <management_interface.pb.h>

namespace orbelin::management {
namespace {

using Kind = ManagementErrorKind;

// Declaration order matters: Method value i is checked against the descriptor's method i, so an
// enum entry moved or inserted out of order fails here even if every name exists.
TEST(MethodTable, FollowsTheServiceDeclaration) {
  // The descriptor is reached through the file of a generated message type, TunnelState, so the
  // schema's descriptors are present without naming the service stub.
  const google::protobuf::ServiceDescriptor* service =
      orbelin_daemon::management_interface::TunnelState::descriptor()->file()->FindServiceByName(
          "ManagementService");
  ASSERT_NE(service, nullptr);
  // ASSERT rather than EXPECT, because with differing counts the loop below would ask the
  // descriptor for an index it does not have.
  ASSERT_EQ(static_cast<std::size_t>(service->method_count()), kMethodCount);
  for (std::size_t i = 0; i < kMethodCount; ++i) {
    // The cast relies on the enum declaring no explicit values, so its ordinals run 0 to
    // kMethodCount - 1.
    const auto method = static_cast<Method>(i);
    const google::protobuf::MethodDescriptor* declared = service->method(static_cast<int>(i));
    SCOPED_TRACE(declared->name());
    EXPECT_EQ(method_name(method), declared->name());
    EXPECT_EQ(std::string(method_path(method)),
              "/orbelin_daemon.management_interface.ManagementService/" + declared->name());
    // Only the server side is compared. A method is ServerStream exactly when the descriptor marks
    // it server-streaming.
    EXPECT_EQ(method_kind(method) == MethodKind::ServerStream, declared->server_streaming());
  }
}

// The message only decides a case for the AccessMethodUpdate mapping; elsewhere it is filler.
struct MappingCase {
  Method method;
  StatusCode code;
  const char* message;
  Kind expected;
};

// The methods with a mapping of their own, and the codes that tell them apart.
const MappingCase kMappingCases[] = {
    {Method::LoginAccount, StatusCode::NotFound, "x", Kind::DeviceNotFound},
    {Method::LoginAccount, StatusCode::AlreadyExists, "x", Kind::AlreadyLoggedIn},
    {Method::LoginAccount, StatusCode::ResourceExhausted, "x", Kind::TooManyDevices},
    {Method::LoginAccount, StatusCode::Unauthenticated, "x", Kind::InvalidAccount},
    {Method::LoginAccount, StatusCode::Unavailable, "x", Kind::Rpc},
    {Method::ListDevices, StatusCode::Unauthenticated, "gone", Kind::InvalidAccount},
    {Method::ListDevices, StatusCode::Internal, "x", Kind::Rpc},
    {Method::RemoveDevice, StatusCode::NotFound, "x", Kind::DeviceNotFound},
    {Method::UpdateDevice, StatusCode::ResourceExhausted, "x", Kind::TooManyDevices},
    {Method::GetDevice, StatusCode::AlreadyExists, "x", Kind::AlreadyLoggedIn},
    {Method::SubmitVoucher, StatusCode::NotFound, "x", Kind::InvalidVoucher},
    {Method::SubmitVoucher, StatusCode::ResourceExhausted, "x", Kind::UsedVoucher},
    {Method::SubmitVoucher, StatusCode::AlreadyExists, "x", Kind::Rpc},
    {Method::SubmitVoucher, StatusCode::Unauthenticated, "x", Kind::Rpc},
    {Method::UpdateApiAccessMethod, StatusCode::AlreadyExists, "api_access_method_exists", Kind::ApiAccessMethodExists},
    {Method::UpdateApiAccessMethod, StatusCode::AlreadyExists, "API_ACCESS_METHOD_EXISTS", Kind::Rpc},
    {Method::UpdateApiAccessMethod, StatusCode::AlreadyExists, "api_access_method_exists ", Kind::Rpc},
    {Method::UpdateApiAccessMethod, StatusCode::NotFound, "api_access_method_exists", Kind::Rpc},
    {Method::UpdateApiAccessMethod, StatusCode::ResourceExhausted, "x", Kind::Rpc},
    // The account query is not a device call.
    {Method::GetAccountData, StatusCode::NotFound, "x", Kind::Rpc},
    {Method::SetAllowLan, StatusCode::NotFound, "x", Kind::Rpc},
};

// For example, LoginAccount with NotFound (5) must give DeviceNotFound and no cause, while
// LoginAccount with Unavailable must give Rpc holding that same status.
TEST(StatusMapping, MethodsWithTheirOwnMapping) {
  for (const MappingCase& c : kMappingCases) {
    SCOPED_TRACE(std::string(method_name(c.method)) + " code " + std::to_string(static_cast<int>(c.code)));
    const RpcStatus status{c.code, c.message};
    const ManagementError error = error_from_status(c.method, status);
    EXPECT_EQ(error.kind(), c.expected);
    if (c.expected == Kind::Rpc) {
      ASSERT_NE(error.status(), nullptr);
      EXPECT_EQ(*error.status(), status);
    } else {
      // Payload-less variants report a null cause, which shows the status was not kept.
      EXPECT_EQ(error.cause(), nullptr);  // the status is dropped
    }
  }
}

// Every other method keeps every status as it came, Unavailable included, so
// that the caller's retry rule can see the code.
TEST(StatusMapping, PlainMethodsKeepEveryStatus) {
  // These are the methods whose rows in kMappingCases differ from Plain. A method given a mapping
  // of its own must be added here, or the status_mapping check below fails for it.
  const std::set<Method> own_mapping{Method::LoginAccount, Method::ListDevices,  Method::RemoveDevice,
                                     Method::UpdateDevice, Method::GetDevice,    Method::SubmitVoucher,
                                     Method::UpdateApiAccessMethod};
  for (std::size_t i = 0; i < kMethodCount; ++i) {
    const auto method = static_cast<Method>(i);
    if (own_mapping.contains(method)) continue;
    SCOPED_TRACE(method_name(method));
    EXPECT_EQ(status_mapping(method), StatusMapping::Plain);
    // Code 0 (Ok) is skipped. Code 17 lies outside the StatusCode list, so it checks that an
    // unlisted number passes through too. The name-exists message is used for every code to show
    // it only matters for UpdateApiAccessMethod.
    for (int code = 1; code <= 17; ++code) {
      const RpcStatus status{static_cast<StatusCode>(code), "api_access_method_exists"};
      const ManagementError error = error_from_status(method, status);
      // ASSERT because status() is dereferenced next and is nullptr for any kind other than Rpc.
      ASSERT_EQ(error.kind(), Kind::Rpc);
      EXPECT_EQ(*error.status(), status);
    }
  }
}

}  // namespace
}  // namespace orbelin::management

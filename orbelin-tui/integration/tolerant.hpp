#pragma once

#include <expected>

#include "orbelin/management/client.hpp"
#include "orbelin/management/management_error.hpp"

// Lenient access to a daemon that may be of another version than this program.
namespace orbelin::integration::tolerant {

// Opens one connection to the daemon: ManagementClient::connect, once, with its
// result unchanged. The only way this layer connects; no timeout, retry or log.
[[nodiscard]] std::expected<management::ManagementClient, management::ManagementError> connect();

}  // namespace orbelin::integration::tolerant

// Conversions of the relay list and of the WireGuard key it carries.
#pragma once

#include <string_view>  // std::string_view

#include "management-interface/types/conversions/conversion.hpp"
#include "types/public_key.hpp"

namespace orbelin::management {

/// The key held by `bytes`; anything but exactly 32 bytes fails with
/// "invalid public key".
[[nodiscard]] Converted<types::PublicKey> public_key_try_from_bytes(std::string_view bytes);

}  // namespace orbelin::management

// Conversions of the relay list and of the WireGuard key it carries.
#pragma once

#include <string_view>  // std::string_view

#include "management-interface/types/conversions/conversion.hpp"
#include "types/public_key.hpp"
#include "types/relay_list.hpp"

namespace orbelin::management {

/// "missing wireguard data" first; then every country, city and relay in
/// order; then the shared WireGuard data. The first failure is the result and
/// no part of the list survives it. Texts move out of `list`.
[[nodiscard]] Converted<types::RelayList> try_from_proto(proto::RelayList&& list);

/// The key held by `bytes`; anything but exactly 32 bytes fails with
/// "invalid public key".
[[nodiscard]] Converted<types::PublicKey> public_key_try_from_bytes(std::string_view bytes);

}  // namespace orbelin::management

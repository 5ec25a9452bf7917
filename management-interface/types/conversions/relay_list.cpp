#include "management-interface/types/conversions/relay_list.hpp"

namespace orbelin::management {

Converted<types::PublicKey> public_key_try_from_bytes(std::string_view bytes) {
  auto key = types::PublicKey::from_bytes(bytes);
  if (!key) return conversion_failure("invalid public key");
  return *key;
}

}  // namespace orbelin::management

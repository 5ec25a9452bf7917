// Conversions of the API access methods.
#pragma once

#include "management-interface/types/conversions/conversion.hpp"
#include "types/access_method.hpp"

namespace orbelin::management {

/// The id, its UUID text, the method (built-in or a custom proxy with its
/// address, credentials or cipher checked), then the name and the flag; each
/// failure with its own fixed text.
[[nodiscard]] Converted<types::AccessMethodSetting> try_from_proto(proto::AccessMethodSetting&& setting);

/// The direct, bridges and encrypted-DNS-proxy slots (each required), then
/// every custom method in order; the first failure ends it.
[[nodiscard]] Converted<types::ApiAccessMethodSettings> try_from_proto(proto::ApiAccessMethodSettings&& settings);

/// The wire `Uuid` holding the id's 36-character lower-case text.
[[nodiscard]] proto::Uuid access_method_id_to_proto(const types::AccessMethodId& id);

}  // namespace orbelin::management

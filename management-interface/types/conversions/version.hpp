// Conversion of the daemon's version info.
#pragma once

#include "management-interface/types/conversions/conversion.hpp"
#include "version/app_version_info.hpp"

namespace orbelin::management {

/// The supported flag and, when present, the suggested upgrade with its
/// version text parsed; a text that does not parse fails the whole
/// conversion with "invalid Orbelin app version".
[[nodiscard]] Converted<version::AppVersionInfo> try_from_proto(proto::AppVersionInfo&& info);

}  // namespace orbelin::management

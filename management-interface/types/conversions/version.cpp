/*
 * Turns wire app version info into the version type. The supported flag is copied as it is, and
 * the optional suggested upgrade is converted only when present: its version text must parse, its
 * changelog is moved out, and its installer path is taken only if set.
 */
#include "management-interface/types/conversions/version.hpp"

#include <utility>  // std::move

namespace orbelin::management {

Converted<version::AppVersionInfo> try_from_proto(proto::AppVersionInfo&& info) {
  // Starts with no upgrade, so a message without one converts at once.
  version::AppVersionInfo result{.supported = info.supported(), .suggested_upgrade = std::nullopt};
  if (!info.has_suggested_upgrade()) return result;
  proto::SuggestedUpgrade& upgrade = *info.mutable_suggested_upgrade();
  // The parser's own error is not passed on: the text alone says what failed.
  auto parsed = version::Version::parse(upgrade.version());
  // A bad version fails the whole conversion, and the supported flag is lost with it.
  if (!parsed) return conversion_failure("invalid Orbelin app version");
  result.suggested_upgrade = version::SuggestedUpgrade{
      .version = std::move(*parsed),
      .changelog = std::move(*upgrade.mutable_changelog()),
      .verified_installer_path =
          take_optional_text(upgrade, &proto::SuggestedUpgrade::has_verified_installer_path,
                             &proto::SuggestedUpgrade::mutable_verified_installer_path),
  };
  return result;
}

}  // namespace orbelin::management

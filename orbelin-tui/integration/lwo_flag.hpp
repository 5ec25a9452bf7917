// Whether the daemon knows the LWO obfuscation mode. Apart from tolerant_settings.hpp so
// that its readers do not compile the management interface's generated messages.
#pragma once

namespace orbelin::integration::tolerant {

/// Whether the daemon knows the LWO obfuscation mode: whether the last patched
/// settings that carried obfuscation settings had the LWO entry. False until
/// then. Safe from any thread.
[[nodiscard]] bool daemon_has_lwo() noexcept;

}  // namespace orbelin::integration::tolerant

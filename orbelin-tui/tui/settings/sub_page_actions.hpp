// Private to the settings actions: what the items of the DNS, Anti-censorship, API access,
// Split tunneling and Server IP overrides pages do. handle_key routes here by id; each
// action finds its list entry at the moment it runs, so a stale index does nothing.
#pragma once

#include <cstddef>  // std::size_t
#include <cstdint>  // std::uint32_t

#include "orbelin-tui/app/actions/dialog.hpp"
#include "orbelin-tui/app/state/app.hpp"
#include "orbelin-tui/integration/rpc.hpp"
#include "orbelin-tui/tui/modals/modal.hpp"
#include "types/access_method.hpp"
#include "types/obfuscation_settings.hpp"

namespace orbelin::tui::settings::detail {

// Operation 30: the daemon's DNS options with blocker `k` (kDnsBlockers) switched.
void toggle_dns_blocker(std::size_t k, app::App& app, integration::RpcClient& client);
// Operation 31: the daemon's DNS options with default and custom swapped; the servers as held.
void toggle_custom_dns(app::App& app, integration::RpcClient& client);
// Operation 33: the daemon's DNS options without server `index`; an index past the list
// fails the operation with "custom DNS address index {} is out of range (have {})".
void remove_custom_dns(std::uint32_t index, app::App& app, integration::RpcClient& client);
// The custom DNS modal editing server `index`, prefilled with its address (empty when
// there is no such server: the submission reports the stale index).
void open_custom_dns_edit(std::uint32_t index, const app::App& app, ModalSlot& modal);

// Operation 20: the daemon's obfuscation settings with `mode` selected, ports as they are.
void select_obfuscation(types::SelectedObfuscation mode, app::App& app,
                        integration::RpcClient& client);
// The port modal of the selected mode, when settings are held and that mode has a port.
void open_port_edit(const app::App& app, ModalSlot& modal);

// Operation 36 for the method at list position `n`; nothing when there is none.
void toggle_access_method(std::uint32_t n, app::App& app, integration::RpcClient& client);
// Operation 36: the held method `id` sent with its enabled flag switched; a method the
// settings do not hold posts "api access method not found: {id}" and sends nothing.
void toggle_access_method(const types::AccessMethodId& id, app::App& app,
                          integration::RpcClient& client);
// Operation 37: the method at list position `n` made the active one, then the active
// method fetched; nothing when there is none.
void use_access_method(std::uint32_t n, app::App& app, integration::RpcClient& client);

// Operation 43: excluded process `index` removed, then the list fetched; nothing when the
// list has no such entry.
void remove_split_tunnel_process(std::uint32_t index, app::App& app,
                                 integration::RpcClient& client);
// The confirmation before removing override `index`; nothing without such an override.
void confirm_override_removal(std::uint32_t index, const app::App& app, app::Dialog& dialog);

}  // namespace orbelin::tui::settings::detail

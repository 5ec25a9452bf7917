/*
 * Holds the fixed help texts of the settings pages and maps the VPN page's Info ids to their
 * texts. The kill switch and lockdown texts are assembled at compile time from two shared
 * paragraphs, so an edit to either paragraph reaches both texts. The Info texts stay in the
 * unnamed namespace and are reached only through info_text; the sub-page texts are exported for
 * the page drawers.
 */
#include "orbelin-tui/tui/settings/settings_texts.hpp"

#include "orbelin-tui/app/focus/action_ranges.hpp"

namespace orbelin::tui::settings {
namespace {

namespace ids = app::settings_ids;

// The kill switch and the lockdown mode explain each other with these.
#define ORBELIN_KILL_SWITCH_DIFFERENCE                                                             \
  "The difference between the Kill Switch and Lockdown Mode is that the Kill Switch will prevent " \
  "any leaks from happening during automatic tunnel reconnects, software crashes and similar "     \
  "accidents."
#define ORBELIN_LOCKDOWN_PARAGRAPH                                                            \
  "With Lockdown Mode enabled, you must be connected to an Orbelin VPN server to be able to " \
  "reach the internet. Manually disconnecting or quitting the app will block your connection."

// Three paragraphs: the feature's own paragraph, then the difference and the lockdown paragraph
// run together as one paragraph joined by a space, then the closing line break.
constexpr std::string_view kKillSwitchInfo =
    "This built-in feature prevents your traffic from leaking outside of the VPN tunnel if your "
    "network suddenly stops working or if the tunnel fails, it does this by blocking your traffic "
    "until your connection is reestablished.\n"
    "\n" ORBELIN_KILL_SWITCH_DIFFERENCE " " ORBELIN_LOCKDOWN_PARAGRAPH "\n";

// Unlike kKillSwitchInfo, the two shared paragraphs stand apart here, with an empty line between
// them.
constexpr std::string_view kLockdownModeInfo =
    ORBELIN_KILL_SWITCH_DIFFERENCE "\n\n" ORBELIN_LOCKDOWN_PARAGRAPH "\n";

#undef ORBELIN_KILL_SWITCH_DIFFERENCE
#undef ORBELIN_LOCKDOWN_PARAGRAPH

constexpr std::string_view kLocalNetworkSharingInfo =
    "This feature allows access to other devices on the local network, such as for sharing, "
    "printing, streaming, etc.\n"
    "\n"
    "It does this by allowing network communication outside the tunnel to local multicast and "
    "broadcast ranges as well as to and from these private IP ranges:\n"
    "\n"
    "- 10.0.0.0/8\n"
    "- 172.16.0.0/12\n"
    "- 192.168.0.0/16\n"
    "- 169.254.0.0/16\n"
    "- fe80::/10\n"
    "- fc00::/7\n";

constexpr std::string_view kInTunnelIpv6Info =
    "When this feature is enabled, IPv6 can be used alongside IPv4 in the VPN tunnel to "
    "communicate with internet services.\n"
    "\n"
    "IPv4 is always enabled and the majority of websites and applications use this protocol. We "
    "do not recommend enabling IPv6 unless you know you need it.\n";

constexpr std::string_view kQuantumResistantInfo =
    "This feature makes the WireGuard tunnel resistant to potential attacks from quantum "
    "computers.\n"
    "\n"
    "It does this by performing an extra key exchange using a quantum safe algorithm and mixing "
    "the result into WireGuard's regular encryption.\n";

constexpr std::string_view kDeviceIpVersionInfo =
    "This feature allows you to choose whether to use only IPv4, only IPv6, or allow the app to "
    "automatically decide the best option when connecting to a server.\n"
    "\n"
    "It can be useful when you are aware of problems caused by a certain IP version.\n";

}  // namespace

// Each element is one help page. Unlike the Info texts, neither page ends with a line break.
const std::array<std::string_view, 2> kZemraHelpPages = {
    "Attention: This increases network traffic and will also negatively affect speed, latency, "
    "and battery usage. Use with caution on limited data plans.\n"
    "\n"
    "ZEMRA hides patterns in your encrypted VPN traffic.\n"
    "\n"
    "If anyone is monitoring your connection, sophisticated AI can analyze the data packets going "
    "in and out of your device, even when the traffic is encrypted.",
    "ZEMRA makes it much harder for anyone observing those packets to tell which websites you "
    "visit or with whom you communicate.\n"
    "\n"
    "It does this by adding network noise and making all packets the same size.\n"
    "\n"
    "Not all servers support ZEMRA, so multihop is used automatically to reach any server.",
};

const std::string_view kMultihopHelp =
    "Multihop routes your traffic into one WireGuard server and out another, making it harder to "
    "trace. This results in increased latency but increases anonymity online.";

// The title and the empty line under it make up the first two of the header's four lines.
const std::string_view kSplitTunnelingHeader =
    "Split tunneling\n"
    "\n"
    "Route specific apps (or processes) outside the VPN tunnel.\n"
    "On Linux, processes are excluded by their process ID: \"Add PID\" excludes a running "
    "process.";

const std::string_view kDnsBlockersHelp =
    "When this feature is enabled it stops the device from contacting certain domains or websites "
    "known for distributing ads, malware, trackers and more.\n"
    "\n"
    "This might cause issues on certain websites, services, and apps.\n"
    "\n"
    "Attention: this setting cannot be used in combination with \"Use custom DNS server\".";

const std::string_view kCustomDnsHelp =
    "Use one or more DNS servers of your choice instead of Orbelin's default. When it is off, "
    "Orbelin's own resolvers are used again.";

// Already split into lines because the header is drawn without wrapping. The empty second entry is
// the gap under the title, and "*" is the marker the page puts on the active mode.
const std::array<std::string_view, 4> kAntiCensorshipHeader = {
    "Anti-censorship",
    "",
    "Override how WireGuard tunnels look on the wire to evade",
    "network-level VPN blocking. Active mode: \"*\".",
};

const std::string_view kApiAccessHelp = "Manage and add custom methods to access the Orbelin API.";

const std::string_view kServerIpOverridesHelp =
    "Override the IPv4/IPv6 in-address of a specific relay when the upstream-published address is "
    "blocked or unreachable.";

// The kill switch's Info button and its check box map to the same text, so either one explains the
// setting. Every id not listed, including other settings ids, yields no text.
std::optional<std::string_view> info_text(app::ActionId id) noexcept {
  switch (id) {
    case ids::kill_switch_info:
    case ids::kill_switch: return kKillSwitchInfo;
    case ids::local_network_sharing_info: return kLocalNetworkSharingInfo;
    case ids::in_tunnel_ipv6_info: return kInTunnelIpv6Info;
    case ids::lockdown_mode_info: return kLockdownModeInfo;
    case ids::quantum_resistant_info: return kQuantumResistantInfo;
    case ids::device_ip_version_info: return kDeviceIpVersionInfo;
    default: return std::nullopt;
  }
}

}  // namespace orbelin::tui::settings

/*
 * Builds a demo scenario that comes out the same on every run: a fixed table of countries and
 * cities is expanded into a relay list, and each relay's provider, addresses, flags and keys are
 * drawn from a hash of its hostname, so every run and platform gets the same list.
 * build_demo_settings fills a settings message whose locations all name places in that table.
 * connected_state and disconnected_state derive tunnel states from those settings and relays, with
 * pick_relay choosing the exit relay and, under multihop, the entry relay. build_demo_scenario
 * ties these together with devices, an account, versions and an access method, all dated relative
 * to the caller's clock.
 */
#include "testing/fake-daemon/demo_scenario.hpp"

#include <array>  // std::array

#include <fmt/format.h>  // fmt::format

namespace orbelin::testing {
namespace {

// One city of the table; `relays` is how many relays build_demo_relay_list makes for it, numbered
// from 1 in their hostnames.
struct CityRow {
  const char* name;
  const char* code;
  double latitude;
  double longitude;
  int relays;
};

// One country of the table, with its cities in the order they are listed.
struct CountryRow {
  const char* name;
  const char* code;
  std::vector<CityRow> cities;
};

// Countries in name order, as the daemon lists them.
const std::vector<CountryRow>& demo_countries() {
  // Built once, on the first call; C++ makes that initialisation thread-safe. The vector lives for
  // the rest of the program, so the pointers that find_city hands out stay valid.
  static const std::vector<CountryRow> countries = {
      {"Albania", "al", {{"Tirana", "tia", 41.33, 19.82, 2}}},
      {"Argentina", "ar", {{"Buenos Aires", "bue", -34.60, -58.38, 3}}},
      {"Australia",
       "au",
       {{"Adelaide", "adl", -34.93, 138.60, 2},
        {"Brisbane", "bne", -27.47, 153.03, 3},
        {"Melbourne", "mel", -37.81, 144.96, 5},
        {"Perth", "per", -31.95, 115.86, 2},
        {"Sydney", "syd", -33.87, 151.21, 8}}},
      {"Austria", "at", {{"Vienna", "vie", 48.21, 16.37, 5}}},
      {"Belgium", "be", {{"Brussels", "bru", 50.85, 4.35, 4}}},
      {"Brazil", "br", {{"Sao Paulo", "sao", -23.55, -46.63, 6}}},
      {"Bulgaria", "bg", {{"Sofia", "sof", 42.70, 23.32, 3}}},
      {"Canada",
       "ca",
       {{"Calgary", "yyc", 51.05, -114.07, 3},
        {"Montreal", "mtr", 45.50, -73.57, 6},
        {"Toronto", "tor", 43.65, -79.38, 10},
        {"Vancouver", "van", 49.28, -123.12, 6}}},
      {"Chile", "cl", {{"Santiago", "scl", -33.45, -70.67, 2}}},
      {"Colombia", "co", {{"Bogota", "bog", 4.71, -74.07, 2}}},
      {"Croatia", "hr", {{"Zagreb", "zag", 45.81, 15.98, 2}}},
      {"Cyprus", "cy", {{"Nicosia", "nic", 35.19, 33.38, 2}}},
      {"Czech Republic", "cz", {{"Prague", "prg", 50.08, 14.44, 5}}},
      {"Denmark", "dk", {{"Copenhagen", "cph", 55.68, 12.57, 7}}},
      {"Estonia", "ee", {{"Tallinn", "tll", 59.44, 24.75, 3}}},
      {"Finland", "fi", {{"Helsinki", "hel", 60.17, 24.94, 6}}},
      {"France",
       "fr",
       {{"Bordeaux", "bod", 44.84, -0.58, 3}, {"Marseille", "mrs", 43.30, 5.37, 5}, {"Paris", "par", 48.86, 2.35, 12}}},
      {"Germany",
       "de",
       {{"Berlin", "ber", 52.52, 13.40, 10}, {"Dusseldorf", "dus", 51.23, 6.78, 6}, {"Frankfurt", "fra", 50.11, 8.68, 14}}},
      {"Greece", "gr", {{"Athens", "ath", 37.98, 23.73, 3}}},
      {"Hong Kong", "hk", {{"Hong Kong", "hkg", 22.32, 114.17, 5}}},
      {"Hungary", "hu", {{"Budapest", "bud", 47.50, 19.04, 3}}},
      {"Indonesia", "id", {{"Jakarta", "jpu", -6.21, 106.85, 2}}},
      {"Ireland", "ie", {{"Dublin", "dub", 53.35, -6.26, 5}}},
      {"Israel", "il", {{"Tel Aviv", "tlv", 32.09, 34.78, 3}}},
      {"Italy", "it", {{"Milan", "mil", 45.46, 9.19, 7}, {"Palermo", "pmo", 38.12, 13.36, 2}}},
      {"Japan", "jp", {{"Osaka", "osa", 34.69, 135.50, 4}, {"Tokyo", "tyo", 35.68, 139.69, 9}}},
      {"Malaysia", "my", {{"Kuala Lumpur", "kul", 3.14, 101.69, 2}}},
      {"Mexico", "mx", {{"Queretaro", "qro", 20.59, -100.39, 3}}},
      {"Netherlands", "nl", {{"Amsterdam", "ams", 52.37, 4.90, 14}}},
      {"New Zealand", "nz", {{"Auckland", "akl", -36.85, 174.76, 3}}},
      {"Norway", "no", {{"Oslo", "osl", 59.91, 10.75, 7}, {"Stavanger", "svg", 58.97, 5.73, 3}}},
      {"Peru", "pe", {{"Lima", "lim", -12.05, -77.04, 2}}},
      {"Philippines", "ph", {{"Manila", "mnl", 14.60, 120.98, 2}}},
      {"Poland", "pl", {{"Warsaw", "waw", 52.23, 21.01, 6}}},
      {"Portugal", "pt", {{"Lisbon", "lis", 38.72, -9.14, 4}}},
      {"Romania", "ro", {{"Bucharest", "buh", 44.43, 26.10, 4}}},
      {"Serbia", "rs", {{"Belgrade", "beg", 44.79, 20.45, 3}}},
      {"Singapore", "sg", {{"Singapore", "sin", 1.35, 103.82, 7}}},
      {"Slovakia", "sk", {{"Bratislava", "bts", 48.15, 17.11, 2}}},
      {"South Africa", "za", {{"Johannesburg", "jnb", -26.20, 28.05, 3}}},
      {"Spain",
       "es",
       {{"Barcelona", "bcn", 41.39, 2.17, 5}, {"Madrid", "mad", 40.42, -3.70, 7}, {"Valencia", "vlc", 39.47, -0.38, 2}}},
      {"Sweden",
       "se",
       {{"Gothenburg", "got", 57.71, 11.97, 12},
        {"Malmö", "mma", 55.60, 13.00, 8},
        {"Stockholm", "sto", 59.33, 18.07, 16}}},
      {"Switzerland", "ch", {{"Zurich", "zrh", 47.37, 8.54, 9}}},
      {"Thailand", "th", {{"Bangkok", "bkk", 13.76, 100.50, 2}}},
      {"Türkiye", "tr", {{"Istanbul", "ist", 41.01, 28.98, 3}}},
      {"Ukraine", "ua", {{"Kyiv", "iev", 50.45, 30.52, 3}}},
      {"United Kingdom",
       "gb",
       {{"Glasgow", "glw", 55.86, -4.25, 3}, {"London", "lon", 51.51, -0.13, 16}, {"Manchester", "man", 53.48, -2.24, 7}}},
      {"USA",
       "us",
       {{"Ashburn, VA", "qas", 39.04, -77.49, 8},
        {"Atlanta, GA", "atl", 33.75, -84.39, 6},
        {"Boston, MA", "bos", 42.36, -71.06, 4},
        {"Chicago, IL", "chi", 41.88, -87.63, 9},
        {"Dallas, TX", "dal", 32.78, -96.80, 8},
        {"Denver, CO", "den", 39.74, -104.99, 5},
        {"Detroit, MI", "det", 42.33, -83.05, 3},
        {"Houston, TX", "hou", 29.76, -95.37, 4},
        {"Los Angeles, CA", "lax", 34.05, -118.24, 12},
        {"Miami, FL", "mia", 25.76, -80.19, 6},
        {"New York, NY", "nyc", 40.71, -74.01, 16},
        {"Phoenix, AZ", "phx", 33.45, -112.07, 3},
        {"Salt Lake City, UT", "slc", 40.76, -111.89, 3},
        {"San Jose, CA", "sjc", 37.34, -121.89, 5},
        {"Seattle, WA", "sea", 47.61, -122.33, 7}}},
  };
  return countries;
}

// `owned` is copied onto every relay the provider hosts, and `ipv4_prefix` gives the first two
// octets of their IPv4 addresses.
struct Provider {
  const char* name;
  bool owned;
  std::array<int, 2> ipv4_prefix;
};

// make_relay picks a provider by taking the hostname hash modulo 8, so a given hostname always
// lands at the same provider. Only the first two entries are marked owned.
constexpr std::array<Provider, 8> kProviders{{
    {"Fjordnet", true, {185, 65}},
    {"Halcyon Cloud", true, {193, 32}},
    {"Northwind Hosting", false, {146, 70}},
    {"Kestrel DC", false, {45, 83}},
    {"Basalt Networks", false, {89, 46}},
    {"Meridian IX", false, {169, 150}},
    {"Lumen Ridge", false, {198, 54}},
    {"Stratus Vale", false, {103, 75}},
}};

// splitmix64 over an FNV-1a hash of the seed text: stable across runs and platforms.
std::uint64_t mix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

// Bytes are read as unsigned char, so a non-ASCII name such as "Malmö" hashes the same whether
// plain char is signed or not. Passing the result through mix spreads its bits before callers take
// small moduli of it.
std::uint64_t hash_text(std::string_view text) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ULL;
  return mix(h);
}

// A null city or hostname leaves that field unset, so has_city() and has_hostname() stay false and
// matches ignores it.
mi::GeographicLocationConstraint geo(const char* country, const char* city = nullptr, const char* hostname = nullptr) {
  mi::GeographicLocationConstraint location;
  location.set_country(country);
  if (city != nullptr) location.set_city(city);
  if (hostname != nullptr) location.set_hostname(hostname);
  return location;
}

mi::LocationConstraint location_of(const char* country, const char* city = nullptr, const char* hostname = nullptr) {
  mi::LocationConstraint constraint;
  *constraint.mutable_location() = geo(country, city, hostname);
  return constraint;
}

// Only seconds are set; nanoseconds keep their default.
mi::Timestamp timestamp(std::int64_t seconds) {
  mi::Timestamp t;
  t.set_seconds(seconds);
  return t;
}

// Sets only id, name and enabled; each caller then adds the kind of access method on the returned
// setting.
mi::AccessMethodSetting access_method(const char* id, const char* name, bool enabled) {
  mi::AccessMethodSetting setting;
  setting.mutable_id()->set_value(id);
  setting.set_name(name);
  setting.set_enabled(enabled);
  return setting;
}

// Example: Sweden, Gothenburg, number 4 gives the hostname "se-got-wg-004". Everything except the
// address numbering comes from that hostname's hash `h`, so a relay keeps its details when other
// relays are added or removed.
mi::Relay make_relay(const CountryRow& country, const CityRow& city, int number, int serial) {
  const std::string hostname = fmt::format("{}-{}-wg-{:03}", country.code, city.code, number);
  const std::uint64_t h = hash_text(hostname);
  // `serial` only numbers the addresses. The provider depends on the hostname alone.
  const Provider& provider = kProviders[h % kProviders.size()];

  mi::Relay relay;
  relay.set_hostname(hostname);
  // The third octet rises by one every 200 serials and the fourth cycles from 2 to 201. Example:
  // serial 250 with prefix 185.65 gives 185.65.17.52.
  relay.set_ipv4_addr_in(fmt::format("{}.{}.{}.{}", provider.ipv4_prefix[0], provider.ipv4_prefix[1],
                                     16 + serial / 200, 2 + serial % 200));
  // A few relays have no IPv6 address, as some hosting sites offer none.
  if (h % 11 != 0) relay.set_ipv6_addr_in(fmt::format("2a03:1b20:{:x}:f{:03x}::a{:02x}f", 1 + serial / 256,
                                                      serial % 4096, number));
  // Example IPv6 for serial 250, number 4: 1 + 250/256 = 1, 250 % 4096 = 0xfa and 4 = 0x04, giving
  // "2a03:1b20:1:f0fa::a04f". The next two flags are false only when h is divisible by 23 or by
  // 17, so most relays are listed and active.
  relay.set_include_in_country(h % 23 != 0);
  relay.set_active(h % 17 != 0);
  relay.set_owned(provider.owned);
  relay.set_provider(provider.name);
  // Weight is 200 for h divisible by 5 and 100 otherwise.
  relay.set_weight(h % 5 == 0 ? 200 : 100);

  mi::WireguardEndpoint& endpoint = *relay.mutable_endpoint_data();
  endpoint.set_public_key(demo_public_key(hostname));
  // The two booleans are independent, so a relay can have both when h is a multiple of 12.
  endpoint.set_zemra(h % 3 == 0);
  endpoint.set_lwo(h % 4 == 0);
  // QUIC data only appears when h % 5 == 1, so it never falls on a weight-200 relay. Its addresses
  // are the relay's IPv4 address, then its IPv6 address if it has one.
  if (h % 5 == 1) {
    mi::Quic& quic = *endpoint.mutable_quic();
    quic.set_domain(hostname + ".relays.orbelin.example");
    // The token is a further mix of the hash, printed as 16 zero-padded hex digits.
    quic.set_token(fmt::format("{:016x}", mix(h)));
    quic.add_addr_in(relay.ipv4_addr_in());
    if (relay.has_ipv6_addr_in()) quic.add_addr_in(relay.ipv6_addr_in());
  }
  if (h % 7 == 2) endpoint.add_shadowsocks_extra_addr_in(fmt::format("{}.{}.200.{}", provider.ipv4_prefix[0],
                                                                     provider.ipv4_prefix[1], 2 + serial % 200));

  // The location is copied from the table row, so every relay of a city shares its coordinates.
  mi::Location& location = *relay.mutable_location();
  location.set_country(country.name);
  location.set_country_code(country.code);
  location.set_city(city.name);
  location.set_city_code(city.code);
  location.set_latitude(city.latitude);
  location.set_longitude(city.longitude);
  return relay;
}

// Linear search by country code, then city code. `*country_out` is written only on a match; on
// failure it keeps its old value and nullptr is returned.
const CityRow* find_city(std::string_view country_code, std::string_view city_code, const CountryRow** country_out) {
  for (const CountryRow& country : demo_countries()) {
    if (country.code != country_code) continue;
    for (const CityRow& city : country.cities) {
      if (city.code == city_code) {
        *country_out = &country;
        return &city;
      }
    }
  }
  return nullptr;
}

// The constraint's country and city fields hold codes ("se", "got"), so they are compared with the
// relay's codes, not its names. A hostname, when set, must match exactly.
bool matches(const mi::Relay& relay, const mi::GeographicLocationConstraint& location) {
  if (relay.location().country_code() != location.country()) return false;
  if (location.has_city() && relay.location().city_code() != location.city()) return false;
  if (location.has_hostname() && relay.hostname() != location.hostname()) return false;
  return true;
}

// A direct location is returned as is. For a custom list, only the list's first location counts.
// An unknown list id, an empty list or a constraint with neither form gives nullptr, and
// pick_relay then falls back to its first active relay.
const mi::GeographicLocationConstraint* first_location(const mi::Settings& settings,
                                                       const mi::LocationConstraint& constraint) {
  if (constraint.has_location()) return &constraint.location();
  if (constraint.has_custom_list()) {
    for (const mi::CustomList& list : settings.custom_lists().custom_lists()) {
      if (list.id() == constraint.custom_list() && list.locations_size() > 0) return &list.locations(0);
    }
  }
  return nullptr;
}

// Exclusions switched on with an empty app list count as inactive.
bool split_tunnel_active(const mi::Settings& settings) {
  return settings.split_tunnel().enable_exclusions() && settings.split_tunnel().apps_size() > 0;
}

mi::FeatureIndicators feature_indicators(const mi::Settings& settings, const mi::Relay& exit) {
  const mi::TunnelOptions& tunnel = settings.tunnel_options();
  const mi::DnsOptions& dns = tunnel.dns_options();
  const mi::DefaultDnsOptions& blockers = dns.default_options();
  const bool any_blocker = blockers.block_ads() || blockers.block_trackers() || blockers.block_malware() ||
                           blockers.block_adult_content() || blockers.block_gambling() ||
                           blockers.block_social_media();
  bool overridden = false;
  // An override counts only when its hostname equals the exit relay's hostname; the entry relay is
  // not checked.
  for (const mi::RelayOverride& o : settings.relay_overrides()) overridden |= o.hostname() == exit.hostname();

  const int obfuscation = settings.obfuscation_settings().selected_obfuscation();
  mi::FeatureIndicators indicators;
  // Features are appended in call order, so the list stays sorted by number and holds each number
  // at most once.
  auto add_if = [&](bool on, int feature) {
    if (on) indicators.add_active_features(feature);
  };
  add_if(tunnel.quantum_resistant().state() == 0, 0);
  add_if(settings.relay_settings().normal().wireguard_constraints().use_multihop(), 1);
  add_if(split_tunnel_active(settings), 2);
  add_if(settings.lockdown_mode(), 3);
  add_if(obfuscation == 2, 4);
  add_if(obfuscation == 3, 5);
  add_if(obfuscation == 4, 6);
  add_if(obfuscation == 5, 7);
  add_if(obfuscation == 6, 8);
  add_if(settings.allow_lan(), 9);
  // Features 10 and 11 read the same dns.state(), so they never appear together. Feature 10 also
  // needs at least one blocker switched on.
  add_if(dns.state() == 0 && any_blocker, 10);
  add_if(dns.state() == 1, 11);
  add_if(overridden, 12);
  add_if(tunnel.has_mtu(), 13);
  add_if(tunnel.zemra().enabled(), 14);
  // Feature 15 requires zemra to be enabled, so it never appears without 14.
  add_if(tunnel.zemra().enabled() && !tunnel.zemra().direct_only(), 15);
  return indicators;
}

// The obfuscation in use: the selected method at its port (or the method's usual port).
void set_obfuscation(const mi::Settings& settings, const mi::Relay& relay, mi::TunnelEndpoint& endpoint) {
  const mi::ObfuscationSettings& o = settings.obfuscation_settings();
  int type = -1;
  std::uint32_t port = 0;
  int protocol = 0;
  switch (o.selected_obfuscation()) {
    case 3:
      type = 0;
      // Only this case sets protocol to 1; the other cases leave it at 0.
      port = o.udp2tcp().has_port() ? o.udp2tcp().port() : 443;
      protocol = 1;
      break;
    case 4:
      type = 1;
      port = o.shadowsocks().has_port() ? o.shadowsocks().port() : 51900;
      break;
    case 5:
      type = 2;
      port = 443;
      break;
    case 6:
      type = 3;
      port = o.lwo().has_port() ? o.lwo().port() : 51820;
      break;
    default:
      return;
  }
  // The address always uses the relay's IPv4 address, even when it has an IPv6 one.
  mi::ObfuscationEndpoint& single = *endpoint.mutable_obfuscation()->mutable_single();
  single.set_obfuscation_type(type);
  single.mutable_endpoint()->set_address(fmt::format("{}:{}", relay.ipv4_addr_in(), port));
  single.mutable_endpoint()->set_protocol(protocol);
}

}  // namespace

// The match is exact and case-sensitive; any other name gives nullopt.
std::optional<DemoStart> demo_start_from_name(std::string_view name) {
  if (name == "connected") return DemoStart::Connected;
  if (name == "disconnected") return DemoStart::Disconnected;
  if (name == "logged-out") return DemoStart::LoggedOut;
  return std::nullopt;
}

// Four rounds of mix each append 8 bytes, lowest byte first, giving exactly 32 raw bytes rather
// than text. The same seed always gives the same key; relays are seeded with their hostname and
// devices with their name.
std::string demo_public_key(std::string_view seed) {
  std::string key;
  std::uint64_t state = hash_text(seed);
  while (key.size() < 32) {
    state = mix(state);
    for (int i = 0; i < 8; ++i) key.push_back(static_cast<char>((state >> (8 * i)) & 0xff));
  }
  return key;
}

// Countries, cities and relays follow the table order. `serial` counts across the whole table, so
// each relay gets a distinct address index.
mi::RelayList build_demo_relay_list() {
  mi::RelayList list;
  int serial = 0;
  for (const CountryRow& country_row : demo_countries()) {
    mi::RelayListCountry& country = *list.add_countries();
    country.set_name(country_row.name);
    country.set_code(country_row.code);
    for (const CityRow& city_row : country_row.cities) {
      mi::RelayListCity& city = *country.add_cities();
      city.set_name(city_row.name);
      city.set_code(city_row.code);
      city.set_latitude(city_row.latitude);
      city.set_longitude(city_row.longitude);
      for (int number = 1; number <= city_row.relays; ++number) {
        *city.add_relays() = make_relay(country_row, city_row, number, serial++);
      }
    }
  }

  mi::WireguardEndpointData& data = *list.mutable_endpoint_data();
  // Fixed WireGuard port ranges, followed by the gateways, one shadowsocks range and the udp2tcp
  // ports, all the same on every call.
  for (auto [first, last] : {std::pair{53u, 53u}, {123u, 123u}, {443u, 443u}, {4000u, 33433u}, {33565u, 51820u},
                             {52000u, 60000u}}) {
    mi::PortRange& range = *data.add_port_ranges();
    range.set_first(first);
    range.set_last(last);
  }
  data.set_ipv4_gateway("10.64.0.1");
  data.set_ipv6_gateway("fc00:bbbb:bbbb:bb01::1");
  mi::PortRange& shadowsocks = *data.add_shadowsocks_port_ranges();
  shadowsocks.set_first(51900);
  shadowsocks.set_last(51949);
  for (std::uint32_t port : {80u, 443u, 5001u}) data.add_udp2tcp_ports(port);
  return list;
}

// Stands apart from build_demo_settings, which uses normal relay settings. The two keys are fixed
// 32-byte strings, the same length as demo_public_key output.
mi::RelaySettings custom_endpoint_relay_settings() {
  mi::RelaySettings settings;
  mi::CustomRelaySettings& custom = *settings.mutable_custom();
  custom.set_host("vpn.example.net");
  mi::WireguardConfig& config = *custom.mutable_config();
  config.mutable_tunnel()->set_private_key(std::string(32, 'p'));
  config.mutable_tunnel()->add_addresses("10.64.0.2");
  config.mutable_peer()->set_public_key(std::string(32, 'k'));
  config.mutable_peer()->add_allowed_ips("0.0.0.0/0");
  config.mutable_peer()->set_endpoint("192.0.2.1:51820");
  config.set_ipv4_gateway("10.64.0.1");
  return settings;
}

// Every location named here exists in the table: se-sto-wg-004 is within Stockholm's 16 relays,
// jp-tyo-wg-003 within Tokyo's 9 and us-nyc-wg-003 within New York's 16.
mi::Settings build_demo_settings() {
  mi::Settings s;

  mi::NormalRelaySettings& normal = *s.mutable_relay_settings()->mutable_normal();
  *normal.mutable_location() = location_of("se", "got");
  normal.set_ownership(0);
  mi::WireguardConstraints& wireguard = *normal.mutable_wireguard_constraints();
  wireguard.set_ip_version(0);
  wireguard.add_allowed_ips("0.0.0.0/0");
  wireguard.add_allowed_ips("::/0");
  wireguard.set_use_multihop(false);
  *wireguard.mutable_entry_location() = location_of("de", "fra");
  wireguard.set_entry_ownership(0);

  s.set_allow_lan(true);
  s.set_lockdown_mode(false);
  s.set_auto_connect(true);

  mi::TunnelOptions& tunnel = *s.mutable_tunnel_options();
  // Setting the MTU is what turns on feature indicator 13.
  tunnel.set_mtu(1380);
  tunnel.mutable_rotation_interval()->set_seconds(7 * 24 * 3600);
  tunnel.mutable_quantum_resistant()->set_state(0);
  tunnel.mutable_zemra()->set_enabled(false);
  tunnel.mutable_zemra()->set_direct_only(true);
  tunnel.set_enable_ipv6(true);
  mi::DnsOptions& dns = *tunnel.mutable_dns_options();
  dns.set_state(0);
  dns.mutable_default_options()->set_block_ads(true);
  dns.mutable_default_options()->set_block_trackers(true);
  dns.mutable_default_options()->set_block_malware(true);
  dns.mutable_custom_options()->add_addresses("9.9.9.9");
  dns.mutable_custom_options()->add_addresses("2620:fe::fe");
  tunnel.set_userspace(false);

  s.set_show_beta_releases(false);
  s.mutable_split_tunnel()->set_enable_exclusions(true);
  s.mutable_split_tunnel()->add_apps("/usr/bin/steam");
  s.mutable_split_tunnel()->add_apps("/usr/lib/firefox/firefox");

  mi::ObfuscationSettings& obfuscation = *s.mutable_obfuscation_settings();
  obfuscation.set_selected_obfuscation(0);
  obfuscation.mutable_udp2tcp()->set_port(443);
  obfuscation.mutable_shadowsocks();
  obfuscation.mutable_wireguard_port()->set_port(51820);
  obfuscation.mutable_lwo();

  // Country-only entries. If a constraint names this list, pick_relay uses only "se", its first
  // location.
  mi::CustomList& nordics = *s.mutable_custom_lists()->add_custom_lists();
  nordics.set_id("6b0cf0a1-44d8-4c2e-9a6b-3f1f5d9e2a01");
  nordics.set_name("Nordics");
  for (const char* country : {"se", "no", "fi", "dk"}) *nordics.add_locations() = geo(country);
  mi::CustomList& streaming = *s.mutable_custom_lists()->add_custom_lists();
  streaming.set_id("c3a9e7d2-1b5f-4f08-8e64-7d2a90b1c4f2");
  streaming.set_name("Streaming");
  *streaming.add_locations() = geo("us", "nyc");
  *streaming.add_locations() = geo("gb", "lon");
  *streaming.add_locations() = geo("jp", "tyo", "jp-tyo-wg-003");

  mi::ApiAccessMethodSettings& methods = *s.mutable_api_access_methods();
  *methods.mutable_direct() = access_method("0e8c4a52-7f3b-4d1e-a6c9-5b2f8d0e1a11", "Direct", true);
  methods.mutable_direct()->mutable_access_method()->mutable_direct();
  *methods.mutable_orbelin_bridges() = access_method("1f9d5b63-8a4c-4e2f-b7da-6c3a9e1f2b22", "Orbelin Bridges", true);
  methods.mutable_orbelin_bridges()->mutable_access_method()->mutable_bridges();
  *methods.mutable_encrypted_dns_proxy() =
      access_method("2a0e6c74-9b5d-4f3a-88eb-7d4b0f2a3c33", "Encrypted DNS proxy", false);
  methods.mutable_encrypted_dns_proxy()->mutable_access_method()->mutable_encrypted_dns_proxy();
  // Custom proxies at documentation addresses; their secrets are placeholders.
  mi::AccessMethodSetting& office = *methods.add_custom();
  office = access_method("3b1f7d85-ac6e-4a4b-99fc-8e5c1a3b4d44", "Office SOCKS5", false);
  mi::Socks5Remote& remote = *office.mutable_access_method()->mutable_custom()->mutable_socks5remote();
  remote.set_ip("192.0.2.10");
  remote.set_port(1080);
  remote.mutable_auth()->set_username("demo");
  remote.mutable_auth()->set_password("example");
  mi::AccessMethodSetting& home = *methods.add_custom();
  home = access_method("4c2a8e96-bd7f-4b5c-a00d-9f6d2b4c5e55", "Home Shadowsocks", true);
  mi::Shadowsocks& shadowsocks = *home.mutable_access_method()->mutable_custom()->mutable_shadowsocks();
  shadowsocks.set_ip("198.51.100.7");
  shadowsocks.set_port(8388);
  shadowsocks.set_password("example");
  shadowsocks.mutable_cipher()->set_name("aes-256-gcm");
  mi::AccessMethodSetting& local = *methods.add_custom();
  local = access_method("5d3b9fa7-ce80-4c6d-b11e-a07e3c5d6f66", "Local SOCKS5 forward", false);
  mi::Socks5Local& forward = *local.mutable_access_method()->mutable_custom()->mutable_socks5local();
  forward.set_remote_ip("203.0.113.5");
  forward.set_remote_port(1080);
  forward.set_remote_transport_protocol(1);
  forward.set_local_port(1080);

  // This override affects feature_indicators only while the exit relay is se-sto-wg-004. The
  // default exit is in Gothenburg, so it stays off.
  mi::RelayOverride& override_row = *s.add_relay_overrides();
  override_row.set_hostname("se-sto-wg-004");
  override_row.set_ipv4_addr_in("192.0.2.44");
  override_row.set_ipv6_addr_in("2001:db8::44");

  mi::Recents& recents = *s.mutable_recents();
  *recents.add_recents()->mutable_singlehop() = location_of("se", "got");
  mi::MultihopRecent& multihop = *recents.add_recents()->mutable_multihop();
  *multihop.mutable_entry() = location_of("de", "fra");
  *multihop.mutable_exit() = location_of("se", "sto");
  *recents.add_recents()->mutable_singlehop() = location_of("us", "nyc", "us-nyc-wg-003");
  *recents.add_recents()->mutable_singlehop() = location_of("ch");

  s.set_update_default_location(true);
  return s;
}

// Returns the first active relay, in list order, that matches the wanted location. If none
// matches, or there is no wanted location, it returns the first active relay anywhere (from the
// start of the list). It returns nullptr only when no relay is active.
const mi::Relay* pick_relay(const mi::RelayList& relays, const mi::Settings& settings,
                            const mi::LocationConstraint& constraint) {
  const mi::GeographicLocationConstraint* wanted = first_location(settings, constraint);
  const mi::Relay* fallback = nullptr;
  for (const mi::RelayListCountry& country : relays.countries()) {
    for (const mi::RelayListCity& city : country.cities()) {
      for (const mi::Relay& relay : city.relays()) {
        if (!relay.active()) continue;
        if (fallback == nullptr) fallback = &relay;
        if (wanted != nullptr && matches(relay, *wanted)) return &relay;
      }
    }
  }
  return fallback;
}

// With multihop off, the entry relay stays null and only the exit relay is filled in. If no active
// relay exists, the result is the disconnected state instead.
mi::TunnelState connected_state(const mi::RelayList& relays, const mi::Settings& settings, bool connecting) {
  const mi::NormalRelaySettings& normal = settings.relay_settings().normal();
  const bool multihop = normal.wireguard_constraints().use_multihop();
  const mi::Relay* exit = pick_relay(relays, settings, normal.location());
  const mi::Relay* entry = multihop ? pick_relay(relays, settings, normal.wireguard_constraints().entry_location())
                                    : nullptr;
  mi::TunnelState state;
  if (exit == nullptr) return disconnected_state(settings);

  mi::TunnelState::Connected connected;
  mi::TunnelEndpoint& endpoint = *connected.mutable_relay_info()->mutable_tunnel_endpoint();
  // A port from settings is used only when selection 2 is chosen and a WireGuard port is set;
  // otherwise 51820. The entry endpoint reuses the same port.
  const std::uint32_t port = settings.obfuscation_settings().selected_obfuscation() == 2 &&
                                     settings.obfuscation_settings().wireguard_port().has_port()
                                 ? settings.obfuscation_settings().wireguard_port().port()
                                 : 51820;
  endpoint.set_address(fmt::format("{}:{}", exit->ipv4_addr_in(), port));
  endpoint.set_protocol(0);
  endpoint.set_quantum_resistant(settings.tunnel_options().quantum_resistant().state() == 0);
  // Obfuscation wraps the first hop: the entry relay under multihop.
  set_obfuscation(settings, entry != nullptr ? *entry : *exit, endpoint);
  // Entry details appear only under multihop, both on the endpoint and in the geo location below.
  if (entry != nullptr) {
    endpoint.mutable_entry_endpoint()->set_address(fmt::format("{}:{}", entry->ipv4_addr_in(), port));
    endpoint.mutable_entry_endpoint()->set_protocol(0);
  }
  endpoint.mutable_tunnel_metadata()->set_tunnel_interface("wg0-orbelin");
  endpoint.set_zemra(settings.tunnel_options().zemra().enabled());

  mi::GeoIpLocation& location = *connected.mutable_relay_info()->mutable_location();
  location.set_ipv4(exit->ipv4_addr_in());
  if (exit->has_ipv6_addr_in()) location.set_ipv6(exit->ipv6_addr_in());
  location.set_country(exit->location().country());
  location.set_city(exit->location().city());
  location.set_latitude(exit->location().latitude());
  location.set_longitude(exit->location().longitude());
  location.set_orbelin_exit_ip(true);
  location.set_hostname(exit->hostname());
  if (entry != nullptr) {
    location.set_entry_hostname(entry->hostname());
    location.set_entry_city(entry->location().city());
    location.set_entry_country(entry->location().country());
  }
  *connected.mutable_feature_indicators() = feature_indicators(settings, *exit);

  // Connecting gets copies of the relay info and indicators. Connected instead takes the built
  // message by move, since it is not used afterwards.
  if (connecting) {
    mi::TunnelState::Connecting& c = *state.mutable_connecting();
    *c.mutable_relay_info() = connected.relay_info();
    *c.mutable_feature_indicators() = connected.feature_indicators();
  } else {
    *state.mutable_connected() = std::move(connected);
  }
  return state;
}

// Always reports the same IPv4 address and the Gothenburg row of the table. That row is
// dereferenced without a check, so it must stay in the table. Only the locked-down flag depends on
// the settings.
mi::TunnelState disconnected_state(const mi::Settings& settings) {
  const CountryRow* country = nullptr;
  const CityRow* city = find_city("se", "got", &country);
  mi::TunnelState state;
  mi::TunnelState::Disconnected& disconnected = *state.mutable_disconnected();
  mi::GeoIpLocation& location = *disconnected.mutable_disconnected_location();
  location.set_ipv4("203.0.113.77");
  location.set_country(country->name);
  location.set_city(city->name);
  location.set_latitude(city->latitude);
  location.set_longitude(city->longitude);
  location.set_orbelin_exit_ip(false);
  disconnected.set_locked_down(settings.lockdown_mode());
  return state;
}

// Settings and relay list are rebuilt on every call. Only dates depend on `now_unix_seconds`;
// names, ids and keys are fixed.
DemoScenario build_demo_scenario(std::int64_t now_unix_seconds, DemoStart start) {
  constexpr std::int64_t kDay = 24 * 3600;
  DemoScenario scenario;
  scenario.settings = build_demo_settings();
  scenario.relay_list = build_demo_relay_list();
  scenario.account_number = "9876543210987654";

  const char* const device_names[] = {"Brave Otter", "Quiet Heron", "Lucky Lynx", "Calm Badger"};
  // Devices are created 90, 130, 170 and 210 days before `now` for indexes 0 to 3.
  for (std::size_t i = 0; i < std::size(device_names); ++i) {
    mi::Device& device = *scenario.devices.add_devices();
    const std::uint64_t h = hash_text(device_names[i]);
    // The id is shaped like a UUID: the top 32 bits of the name hash, two fixed groups, then the
    // low 48 bits as 12 hex digits.
    device.set_id(fmt::format("{:08x}-5e1a-4c3b-9d2e-{:012x}", h >> 32, h & 0xffffffffffffULL));
    device.set_name(device_names[i]);
    device.set_pubkey(demo_public_key(device_names[i]));
    device.set_hijack_dns(false);
    *device.mutable_created() = timestamp(now_unix_seconds - static_cast<std::int64_t>(90 + 40 * i) * kDay);
  }

  // When logged in, the current device is a copy of the first listed device, together with the
  // account number.
  if (start == DemoStart::LoggedOut) {
    scenario.device_state.set_state(1);
  } else {
    scenario.device_state.set_state(0);
    scenario.device_state.mutable_device()->set_account_number(scenario.account_number);
    *scenario.device_state.mutable_device()->mutable_device() = scenario.devices.devices(0);
  }
  scenario.account.set_id("a7c1e5f3-2d4b-4e6a-8f0c-1b3d5e7f9a0b");
  *scenario.account.mutable_expiry() = timestamp(now_unix_seconds + 43 * kDay);

  scenario.tunnel_state = start == DemoStart::Connected
                              ? connected_state(scenario.relay_list, scenario.settings)
                              : disconnected_state(scenario.settings);

  scenario.current_version = "2026.6";
  scenario.version_info.set_supported(true);
  mi::SuggestedUpgrade& upgrade = *scenario.version_info.mutable_suggested_upgrade();
  upgrade.set_version("2026.7-beta1");
  upgrade.set_changelog("Faster relay selection.\nFixed a rare stall when resuming from sleep.");
  // The current access method is a copy of the direct method from the settings; later changes to
  // the settings do not update it.
  scenario.current_access_method = scenario.settings.api_access_methods().direct();
  scenario.split_tunnel_pids = {4242, 5150, 31337};
  return scenario;
}

}  // namespace orbelin::testing

// How the daemon picks its relay: a custom WireGuard server, or constraints on
// location, provider, ownership and the WireGuard options; and the recent
// locations built from them.
#pragma once

#include <compare>      // operator<=>
#include <cstdint>      // std::uint8_t
#include <expected>     // std::expected
#include <optional>     // std::optional
#include <set>          // std::set
#include <string>       // std::string
#include <string_view>  // std::string_view
#include <utility>      // std::move
#include <variant>      // std::variant
#include <vector>       // std::vector

#include "platform/net/ip_network.hpp"
#include "platform/text/uuid.hpp"
#include "tunnel-types/ip_version.hpp"
#include "types/constraint.hpp"
#include "types/custom_tunnel_endpoint.hpp"

namespace orbelin::types {

/// Whether the provider owns the servers or rents them.
enum class Ownership : std::uint8_t { Owned, Rented };

/// Building `Providers` from no names.
struct NoProviders {
  friend bool operator==(const NoProviders&, const NoProviders&) = default;
};

/// A non-empty set of hosting-provider names (distinct, in the set's order).
class Providers {
 public:
  using Names = std::set<std::string>;

  /// Fails with NoProviders when `names` is empty.
  [[nodiscard]] static std::expected<Providers, NoProviders> try_new(Names names);

  [[nodiscard]] const Names& names() const noexcept { return names_; }

  friend bool operator==(const Providers&, const Providers&) = default;

 private:
  explicit Providers(Names names) : names_(std::move(names)) {}
  Names names_;
};

/// A country, a city in a country, or a relay by hostname in a city. The texts
/// are the relay list's codes and hostnames, taken as received (no case
/// folding, no trimming, empty allowed).
///
/// Ordered first by kind (every Country before every City before every
/// Hostname), then by country, city and hostname, each compared bytewise.
struct GeographicLocationConstraint {
  struct Country {
    std::string country;
    friend auto operator<=>(const Country&, const Country&) = default;
  };
  struct City {
    std::string country;
    std::string city;
    friend auto operator<=>(const City&, const City&) = default;
  };
  struct Hostname {
    std::string country;
    std::string city;
    std::string hostname;
    friend auto operator<=>(const Hostname&, const Hostname&) = default;
  };

  std::variant<Country, City, Hostname> value;

  [[nodiscard]] static GeographicLocationConstraint country(std::string country);
  [[nodiscard]] static GeographicLocationConstraint city(std::string country, std::string city);
  [[nodiscard]] static GeographicLocationConstraint hostname(std::string country, std::string city,
                                                             std::string hostname);

  /// The country code, which every kind has.
  [[nodiscard]] const std::string& country_code() const noexcept;
  /// The city code of City and Hostname; nullptr for Country.
  [[nodiscard]] const std::string* city_code() const noexcept;
  /// The hostname of Hostname; nullptr otherwise.
  [[nodiscard]] const std::string* hostname_text() const noexcept;

  friend auto operator<=>(const GeographicLocationConstraint&, const GeographicLocationConstraint&) = default;
};

/// A custom list by its id, or a geographic location.
struct LocationConstraint {
  struct CustomList {
    text::Uuid list_id;
    friend bool operator==(const CustomList&, const CustomList&) = default;
  };

  std::variant<CustomList, GeographicLocationConstraint> value;

  [[nodiscard]] static LocationConstraint custom_list(text::Uuid list_id);
  [[nodiscard]] static LocationConstraint location(GeographicLocationConstraint location);

  /// The id of a CustomList; nullptr for a location.
  [[nodiscard]] const CustomList* as_custom_list() const noexcept;
  /// The location of a Location; nullptr for a custom list.
  [[nodiscard]] const GeographicLocationConstraint* as_location() const noexcept;

  /// Equal ids, or the same location kind with byte-equal texts; a custom list
  /// never equals a location.
  friend bool operator==(const LocationConstraint&, const LocationConstraint&) = default;
};

/// The default allowed-IP list: 0.0.0.0/0 then ::/0.
struct AllowedIps {
  [[nodiscard]] static std::vector<net::IpNetwork> allow_all();
};

struct WireguardConstraints {
  Constraint<tunnel::IpVersion> ip_version;
  /// Absent: the default of AllowedIps::allow_all applies.
  std::optional<std::vector<net::IpNetwork>> allowed_ips;
  bool use_multihop = false;
  Constraint<LocationConstraint> entry_location;
  Constraint<Providers> entry_providers;
  Constraint<Ownership> entry_ownership;

  friend bool operator==(const WireguardConstraints&, const WireguardConstraints&) = default;
};

struct RelayConstraints {
  /// The exit location; without multihop the only one.
  Constraint<LocationConstraint> location;
  Constraint<Providers> providers;
  Constraint<Ownership> ownership;
  WireguardConstraints wireguard_constraints;

  friend bool operator==(const RelayConstraints&, const RelayConstraints&) = default;
};

/// The normal constraints, or a custom tunnel endpoint. Default: the normal
/// constraints with every constraint Any.
struct RelaySettings {
  std::variant<RelayConstraints, CustomTunnelEndpoint> value;

  /// The constraints of Normal; nullptr for a custom endpoint.
  [[nodiscard]] const RelayConstraints* as_normal() const noexcept;
  [[nodiscard]] RelayConstraints* as_normal() noexcept;

  friend bool operator==(const RelaySettings&, const RelaySettings&) = default;
};

/// Why the current relay settings make no recent location.
enum class RecentError : std::uint8_t {
  CustomTunnelEndpoint,  ///< "Cannot convert CustomTunnelEndpoint to Recent"
  LocationNotOnly,       ///< "Location must be Constraint::Only"
  IdenticalMultihopHost,  ///< "Multihop recent cannot have identical (country, city, host) triple."
};

[[nodiscard]] std::string_view display(RecentError error) noexcept;

/// One recently used location: single-hop (the exit), or entry and exit.
struct Recent {
  struct Singlehop {
    LocationConstraint location;
    friend bool operator==(const Singlehop&, const Singlehop&) = default;
  };
  struct Multihop {
    LocationConstraint entry;
    LocationConstraint exit;
    friend bool operator==(const Multihop&, const Multihop&) = default;
  };

  std::variant<Singlehop, Multihop> value;

  /// The recent entry that the current selection would make: refuses a custom
  /// endpoint, an exit (or, with multihop, an entry) location of Any, and a
  /// multihop pair naming the same relay on both sides.
  [[nodiscard]] static std::expected<Recent, RecentError> try_from_relay_settings(const RelaySettings& settings);

  friend bool operator==(const Recent&, const Recent&) = default;
};

}  // namespace orbelin::types

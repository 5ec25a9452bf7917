// A custom list: a named set of locations the user made.
#pragma once

#include <set>     // std::set
#include <string>  // std::string

#include "platform/text/uuid.hpp"
#include "types/relay_constraints.hpp"

namespace orbelin::types {

struct CustomList {
  text::Uuid id;
  std::string name;
  /// Ordered by GeographicLocationConstraint's order, each location once.
  std::set<GeographicLocationConstraint> locations;

  friend bool operator==(const CustomList&, const CustomList&) = default;
};

}  // namespace orbelin::types

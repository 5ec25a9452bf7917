// Test support: readable GoogleTest output for focus items.
#pragma once

#include <ostream>

#include "orbelin-tui/app/focus/focus_grid.hpp"

namespace orbelin::app {

inline void PrintTo(const FocusItem& item, std::ostream* os) {
  *os << "{id " << item.id << " at " << item.area.x << "," << item.area.y << " " << item.area.width
      << "x" << item.area.height << " kind " << static_cast<int>(item.kind) << "}";
}

}  // namespace orbelin::app

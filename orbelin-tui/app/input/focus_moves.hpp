// The focus moves and the focus repair, for code that also sees app::Tab:
// NavigationKey::Tab shadows it, which -Wshadow reports.
#pragma once

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#include "orbelin-tui/app/focus/focus_navigation.hpp"
#pragma GCC diagnostic pop

// Test support: a time zone pinned for one test, whatever the machine's zone.
#pragma once

#include <cstdlib>   // getenv, setenv, unsetenv
#include <ctime>     // tzset
#include <optional>  // std::optional
#include <string>    // std::string

namespace orbelin::tui::testing {

/// Sets TZ for its lifetime and gives the process its zone back afterwards.
class PinnedZone {
 public:
  explicit PinnedZone(const char* zone) {
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
    pin(zone);
  }
  ~PinnedZone() {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  PinnedZone(const PinnedZone&) = delete;
  PinnedZone& operator=(const PinnedZone&) = delete;

  /// Another zone, until the next pin or the end.
  static void pin(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();  // localtime_r reads TZ once unless told again
  }

 private:
  std::optional<std::string> saved_;
};

}  // namespace orbelin::tui::testing

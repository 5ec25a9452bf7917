// Test helper: collects every logged event for the lifetime of a scope.
#pragma once

#include <memory>  // std::shared_ptr
#include <vector>  // std::vector

#include "logging/logging.hpp"

namespace orbelin::logging::testing {

/// Installs a capturing sink on construction and puts the previous sink back
/// on destruction. Events of `min_level` and above are enabled for every
/// target; the rest are reported disabled, so code that checks `enabled`
/// skips them. Not meant to be nested across threads: create and destroy it
/// on the test's own thread.
class ScopedCapture {
 public:
  explicit ScopedCapture(Level min_level = Level::Trace);
  ~ScopedCapture();
  ScopedCapture(const ScopedCapture&) = delete;
  ScopedCapture& operator=(const ScopedCapture&) = delete;

  /// A copy of the events captured so far, in the order they were written.
  /// Safe while other threads log.
  [[nodiscard]] std::vector<Event> events() const;

  /// Forgets the events captured so far.
  void clear();

 private:
  class CaptureSink;
  std::shared_ptr<CaptureSink> sink_;
  std::shared_ptr<Sink> previous_;
};

}  // namespace orbelin::logging::testing

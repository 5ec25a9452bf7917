/*
 * Implements ScopedCapture with a private sink that records each written event under a mutex. The
 * constructor creates that sink and installs it through set_sink, keeping what set_sink returned;
 * the destructor installs that kept sink again. events copies the list under the lock, and clear
 * empties it.
 */
#include "logging/capture.hpp"

#include <mutex>    // std::mutex, std::lock_guard
#include <utility>  // std::move

namespace orbelin::logging::testing {

class ScopedCapture::CaptureSink final : public Sink {
 public:
  explicit CaptureSink(Level min_level) : min_level_(min_level) {}

  bool enabled(Level level, std::string_view /*target*/) const override {
    return level >= min_level_;
  }

  void write(const Event& event) override {
    std::lock_guard lock(mutex_);
    events_.push_back(event);
  }

  std::vector<Event> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }

  void clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
  }

 private:
  const Level min_level_;
  mutable std::mutex mutex_;
  std::vector<Event> events_;
};

ScopedCapture::ScopedCapture(Level min_level)
    : sink_(std::make_shared<CaptureSink>(min_level)), previous_(set_sink(sink_)) {}

ScopedCapture::~ScopedCapture() { set_sink(std::move(previous_)); }

std::vector<Event> ScopedCapture::events() const { return sink_->events(); }

void ScopedCapture::clear() { sink_->clear(); }

}  // namespace orbelin::logging::testing

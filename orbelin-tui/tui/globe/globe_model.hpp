// The process-wide world geometry of the status page's globe, decoded once: on a worker of
// its own while start-up talks to the daemon, or at its first use.
#pragma once

#include <cstdint>   // std::uint8_t
#include <expected>  // std::expected
#include <future>    // std::future
#include <mutex>     // std::mutex, std::once_flag
#include <span>      // std::span

#include "platform/globe/model.hpp"

namespace orbelin::tui::globe {

// Decodes one compressed world geometry, at most once.
class ModelLoader {
 public:
  // `compressed` must outlive the loader.
  explicit ModelLoader(std::span<const std::uint8_t> compressed) noexcept
      : compressed_(compressed) {}
  // Waits for a decode that is still running.
  ~ModelLoader() = default;
  ModelLoader(const ModelLoader&) = delete;
  ModelLoader& operator=(const ModelLoader&) = delete;

  // Starts decoding on a short-lived worker, so that the geometry is ready by the time it is
  // first wanted. Does nothing once started or decoded; when no worker can be started the
  // decode is left to model(). The worker ends with the decode; it logs nothing.
  void start() noexcept;
  // The geometry, waiting for a started decode or decoding now; the same object on every
  // call, from any thread. When the data does not decode, one ERROR is logged and the
  // geometry is empty, so nothing is drawn.
  [[nodiscard]] const orbelin::globe::Model& model();

 private:
  using Decoded = std::expected<orbelin::globe::Model, orbelin::globe::DecodeError>;

  std::span<const std::uint8_t> compressed_;
  std::mutex mutex_;
  bool started_ = false;          // guarded by mutex_
  std::future<Decoded> running_;  // guarded by mutex_; valid while a worker's decode is not taken
  std::once_flag decided_;
  orbelin::globe::Model model_;
};

// The world geometry (GLOBE_MODEL) decoded from the embedded data: shared read-only until
// the process ends; empty (nothing is drawn) when the embedded data does not decode, which
// is logged once.
[[nodiscard]] const orbelin::globe::Model& globe_model();

// Starts decoding the world geometry on a worker, to take it off the path to the first
// frame: meant for start-up, before it connects to the daemon and resyncs. Never required;
// without it the first frame that draws the globe decodes it.
void start_loading_globe_model() noexcept;

}  // namespace orbelin::tui::globe

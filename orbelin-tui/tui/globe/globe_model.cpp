/*
 * Decodes embedded world geometry at most once. start() may launch the decode on an async worker,
 * and model() collects the result under a once_flag, decoding in place when no worker was
 * launched. The mutex guards only the hand-over of the future and the started_ flag between the
 * two. The process-wide loader is a function-local static.
 */
#include "orbelin-tui/tui/globe/globe_model.hpp"

#include <string>        // std::string
#include <system_error>  // std::system_error
#include <utility>       // std::move

#include "logging/logging.hpp"

namespace orbelin::tui::globe {

void ModelLoader::start() noexcept {
  const std::lock_guard lock(mutex_);
  if (started_) return;
  started_ = true;
  // std::async throws std::system_error when it cannot start a thread; running_ then stays invalid
  // and model() does the work.
  try {
    running_ = std::async(std::launch::async,
                          [compressed = compressed_] { return orbelin::globe::decode_model(compressed); });
  } catch (const std::system_error&) {
    // No thread to be had: model() decodes in place.
  }
}

const orbelin::globe::Model& ModelLoader::model() {
  std::call_once(decided_, [this] {
    std::future<Decoded> running;
    {
      const std::lock_guard lock(mutex_);
      started_ = true;  // a later start() has nothing left to do
      running = std::move(running_);
    }
    // Taking the future under call_once means only one caller waits on the worker, and every other
    // caller blocks on the flag.
    Decoded decoded = running.valid() ? running.get() : orbelin::globe::decode_model(compressed_);
    if (decoded) {
      model_ = std::move(*decoded);
      return;
    }
    // model_ stays default-constructed, so nothing is drawn; the callable returns normally, so the
    // flag is set and the error is logged only once.
    logging::error("orbelin_tui::tui",
                   "Globe geometry could not be decoded: " + std::string(orbelin::globe::describe(decoded.error())));
  });
  return model_;
}

namespace {

ModelLoader& world_loader() {
  static ModelLoader loader(orbelin::globe::embedded_world());
  return loader;
}

}  // namespace

const orbelin::globe::Model& globe_model() { return world_loader().model(); }

void start_loading_globe_model() noexcept { world_loader().start(); }

}  // namespace orbelin::tui::globe

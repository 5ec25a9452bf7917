/*
 * Cancels every call of one client from any thread. CallCanceller sets the shared registry's
 * cancelled flag and cancels each in-flight context under the registry mutex. Each
 * CallRegistration adds its context when built and removes it when destroyed, under the same
 * mutex. The flag is never cleared, so a call registered after cancel() is cancelled as it
 * registers.
 */
#include "orbelin/management/call_canceller.hpp"

#include <utility>

#include "call_registry.hpp"

namespace orbelin::management {

CallCanceller::CallCanceller(std::shared_ptr<detail::CallRegistry> registry) noexcept
    : registry_(std::move(registry)) {}

void CallCanceller::cancel() const {
  std::lock_guard lock(registry_->mutex);
  registry_->cancelled = true;
  // The lock is held while cancelling, so no registration can remove its context, and let it be
  // destroyed, while TryCancel runs on it.
  for (grpc::ClientContext* context : registry_->in_flight) context->TryCancel();
}

namespace detail {

CallRegistration::CallRegistration(std::shared_ptr<CallRegistry> registry, grpc::ClientContext& context)
    : registry_(std::move(registry)), context_(&context) {
  std::lock_guard lock(registry_->mutex);
  // Cancelling a context whose call has not started cancels the call as it starts.
  if (registry_->cancelled) context.TryCancel();
  registry_->in_flight.push_back(context_);
}

CallRegistration::~CallRegistration() {
  std::lock_guard lock(registry_->mutex);
  std::erase(registry_->in_flight, context_);
}

}  // namespace detail

}  // namespace orbelin::management

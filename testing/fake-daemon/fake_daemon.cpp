#include "testing/fake-daemon/fake_daemon.hpp"

#include <algorithm>           // std::erase, std::count_if
#include <array>               // std::array
#include <condition_variable>  // std::condition_variable
#include <deque>               // std::deque
#include <mutex>               // std::mutex
#include <utility>             // std::move
#include <variant>             // std::variant

#include "testing/fake-daemon/byte_buffers.hpp"
#include "testing/fake-daemon/generic_server.hpp"
#include "testing/fake-daemon/library_logs.hpp"

namespace orbelin::testing {
namespace {

// The longest path a Unix socket address holds, leaving room for its terminating NUL.
constexpr std::size_t kMaxSocketPath = 107;

// One step of a call's answer: a message to send, or the status that ends the call.
using Action = std::variant<std::string, grpc::Status>;

struct Failure {
  grpc::Status status;
  std::size_t remaining;
};

}  // namespace

class CallReactor;

namespace {

// The calls an action was queued on; the idle ones among them are in the caller's hands.
struct Delivery {
  std::vector<CallReactor*> to_pump;  // idle calls now in the caller's hands
  std::size_t reached = 0;
};

}  // namespace

// Everything the daemon serves and records, shared with the calls in flight.
struct FakeDaemon::Impl {
  struct MethodState {
    Reply reply = Reply::message(std::string{});
    ReplyHook hook;
    std::deque<Failure> failures;
    bool holding = false;
    std::vector<CallReactor*> held;
    StreamScript script;
    std::deque<Action> queued;  // pushed while no one was subscribed
    std::vector<CallReactor*> subscribers;
  };

  CallHandler* new_call(ServerCall& call);

  // Called by a call once its request has arrived.
  void on_request(CallReactor& call);
  // Called by a call right before it is deleted.
  void forget(CallReactor& call);
  // Answers a unary call whose request has been recorded.
  void answer_unary(CallReactor& call);

  Failure* next_failure(MethodState& state);
  MethodState& state(Method method) { return methods[static_cast<std::size_t>(method)]; }
  const MethodState& state(Method method) const { return methods[static_cast<std::size_t>(method)]; }
  std::size_t live_subscribers(const MethodState& state) const;
  // Under the lock: sends `action` to every open subscription, or queues it for the next.
  Delivery deliver_or_queue(MethodState& state, Action action);

  template <class Pred>
  bool wait(std::chrono::milliseconds guard, Pred pred) const {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, guard, pred);
  }

  // Scripts, records and the calls in flight.
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  std::array<MethodState, kMethodCount> methods;
  std::vector<RecordedRequest> recorded;

  // The server; start, stop and restart take turns under this lock.
  mutable std::mutex lifecycle_mutex;
  std::unique_ptr<GenericServer> server;
  std::string path;
};

// One call of any method. The call is driven by whoever holds `busy_`: the read of the
// request, a test thread that queued the first action of an idle call, or the write
// completions. Only that holder writes or finishes, so every call is finished exactly
// once, and a call in someone's hands is never deleted under them.
class CallReactor final : public CallHandler {
 public:
  CallReactor(FakeDaemon::Impl& daemon, ServerCall& call)
      : daemon_(daemon), call_(call), path_(call.method()), method_(method_from_path(path_)) {
    call_.start_read(&request_buffer_);
  }

  const std::string& path() const { return path_; }
  std::optional<Method> method() const { return method_; }
  const std::string& request() const { return request_; }

  // Under the daemon's lock: queues an action. True when the call was idle and the caller
  // now holds it and must pump() after releasing the daemon's lock.
  bool enqueue(Action action) {
    std::lock_guard lock(mutex_);
    if (finished_) return false;
    out_.push_back(std::move(action));
    if (busy_) return false;
    busy_ = true;
    return true;
  }

  // Queues an action on a call the caller holds.
  void append(Action action) {
    std::lock_guard lock(mutex_);
    out_.push_back(std::move(action));
  }

  // Under the daemon's lock: lets go of a call that waits for the test. False when it was
  // cancelled meanwhile; the caller still holds it then and must pump() it to its end.
  bool park() {
    std::lock_guard lock(mutex_);
    if (cancelled_) return false;
    busy_ = false;
    return true;
  }

  // Under the daemon's lock: takes hold of a parked call. False when it is ending.
  bool claim() {
    std::lock_guard lock(mutex_);
    if (busy_ || finished_) return false;
    busy_ = true;
    return true;
  }

  bool open() const {
    std::lock_guard lock(mutex_);
    return !finished_ && !cancelled_;
  }

  // Sends the next queued action; the caller holds the call and gives it up here.
  void pump() {
    std::unique_lock lock(mutex_);
    if (finished_) return;
    if (cancelled_) {
      finished_ = true;
      lock.unlock();
      call_.finish(grpc::Status(grpc::StatusCode::CANCELLED, "call cancelled"));
      return;
    }
    if (out_.empty()) {
      busy_ = false;
      return;
    }
    Action next = std::move(out_.front());
    out_.pop_front();
    if (auto* bytes = std::get_if<std::string>(&next)) {
      reply_buffer_ = to_buffer(*bytes);
      lock.unlock();
      call_.start_write(reply_buffer_);
    } else {
      finished_ = true;
      lock.unlock();
      call_.finish(std::get<grpc::Status>(next));
    }
  }

  void on_read_done(bool ok) override {
    if (!ok) {
      mark_cancelled();
      pump();
      return;
    }
    request_ = to_bytes(request_buffer_);
    daemon_.on_request(*this);
  }

  void on_write_done(bool ok) override {
    if (!ok) mark_cancelled();
    pump();
  }

  void on_cancel() override {
    std::unique_lock lock(mutex_);
    cancelled_ = true;
    if (busy_ || finished_) return;  // the holder ends it
    busy_ = true;
    finished_ = true;
    lock.unlock();
    call_.finish(grpc::Status(grpc::StatusCode::CANCELLED, "call cancelled"));
  }

  void on_done() override {
    daemon_.forget(*this);
    delete this;
  }

 private:
  void mark_cancelled() {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
  }

  FakeDaemon::Impl& daemon_;
  ServerCall& call_;
  const std::string path_;
  const std::optional<Method> method_;
  grpc::ByteBuffer request_buffer_;
  std::string request_;
  grpc::ByteBuffer reply_buffer_;

  mutable std::mutex mutex_;
  std::deque<Action> out_;
  bool busy_ = true;  // the read of the request holds the call first
  bool cancelled_ = false;
  bool finished_ = false;
};

namespace {

// Under the daemon's lock: queues `action` on every open subscription.
Delivery deliver(const std::vector<CallReactor*>& subscribers, const Action& action) {
  Delivery delivery;
  for (CallReactor* call : subscribers) {
    if (!call->open()) continue;
    ++delivery.reached;
    if (call->enqueue(action)) delivery.to_pump.push_back(call);
  }
  return delivery;
}

void pump_all(const Delivery& delivery) {
  for (CallReactor* call : delivery.to_pump) call->pump();
}

}  // namespace

CallHandler* FakeDaemon::Impl::new_call(ServerCall& call) {
  return new CallReactor(*this, call);
}

Failure* FakeDaemon::Impl::next_failure(MethodState& method_state) {
  while (!method_state.failures.empty() && method_state.failures.front().remaining == 0) {
    method_state.failures.pop_front();
  }
  return method_state.failures.empty() ? nullptr : &method_state.failures.front();
}

void FakeDaemon::Impl::on_request(CallReactor& call) {
  std::unique_lock lock(mutex);
  recorded.push_back({call.path(), call.method(), call.request()});
  changed.notify_all();

  if (!call.method()) {
    lock.unlock();
    call.append(grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "unknown method " + call.path()));
    call.pump();
    return;
  }
  const Method method = *call.method();
  MethodState& method_state = state(method);

  if (method_kind(method) == MethodKind::Unary) {
    if (method_state.holding) {
      if (call.park()) {
        method_state.held.push_back(&call);
        changed.notify_all();
        return;
      }
      lock.unlock();
      call.pump();  // cancelled while its request was read
      return;
    }
    lock.unlock();
    answer_unary(call);
    return;
  }

  if (Failure* failure = next_failure(method_state)) {
    --failure->remaining;
    call.append(failure->status);
  } else {
    for (const std::string& item : method_state.script.items) call.append(item);
    if (method_state.script.end) {
      call.append(*method_state.script.end);
    } else {
      bool ended = false;
      while (!method_state.queued.empty() && !ended) {
        ended = std::holds_alternative<grpc::Status>(method_state.queued.front());
        call.append(std::move(method_state.queued.front()));
        method_state.queued.pop_front();
      }
      if (!ended) {
        method_state.subscribers.push_back(&call);
        changed.notify_all();
      }
    }
  }
  lock.unlock();
  call.pump();
}

void FakeDaemon::Impl::answer_unary(CallReactor& call) {
  std::unique_lock lock(mutex);
  MethodState& method_state = state(*call.method());
  Reply reply;
  if (Failure* failure = next_failure(method_state)) {
    --failure->remaining;
    reply = {failure->status, std::nullopt};
  } else if (method_state.hook) {
    ReplyHook hook = method_state.hook;
    lock.unlock();
    try {
      reply = hook(call.request());
    } catch (...) {
      // A throwing hook is a fault of the test; the call shows it instead of the process ending.
      reply = Reply::failure(grpc::StatusCode::UNKNOWN, "reply hook threw");
    }
  } else {
    reply = method_state.reply;
  }
  if (lock.owns_lock()) lock.unlock();
  if (reply.status.ok() && reply.bytes) call.append(std::move(*reply.bytes));
  call.append(reply.status);
  call.pump();
}

void FakeDaemon::Impl::forget(CallReactor& call) {
  std::lock_guard lock(mutex);
  if (call.method()) {
    MethodState& method_state = state(*call.method());
    std::erase(method_state.held, &call);
    std::erase(method_state.subscribers, &call);
  }
  changed.notify_all();
}

Delivery FakeDaemon::Impl::deliver_or_queue(MethodState& method_state, Action action) {
  Delivery delivery = deliver(method_state.subscribers, action);
  if (delivery.reached == 0) method_state.queued.push_back(std::move(action));
  return delivery;
}

std::size_t FakeDaemon::Impl::live_subscribers(const MethodState& method_state) const {
  return static_cast<std::size_t>(std::count_if(method_state.subscribers.begin(), method_state.subscribers.end(),
                                                [](const CallReactor* call) { return call->open(); }));
}

// --- FakeDaemon ---

FakeDaemon::FakeDaemon(FakeDaemonOptions options) : impl_(std::make_unique<Impl>()) {
  if (options.capture_library_logs) capture_library_logs();
  impl_->state(Method::GetSplitTunnelProcesses).script.end = grpc::Status::OK;
}

FakeDaemon::~FakeDaemon() { stop(); }

std::expected<void, std::string> FakeDaemon::start(const std::string& socket_path) {
  std::lock_guard lifecycle(impl_->lifecycle_mutex);
  if (impl_->server) return std::unexpected("the fake daemon is running already");
  if (socket_path.empty()) return std::unexpected("empty socket path");
  if (socket_path.size() > kMaxSocketPath) {
    return std::unexpected("socket path longer than 107 bytes: " + socket_path);
  }
  auto server = GenericServer::start("unix:" + socket_path,
                                     [impl = impl_.get()](ServerCall& call) { return impl->new_call(call); });
  if (!server) return std::unexpected(std::move(server.error()));
  impl_->server = std::move(*server);
  impl_->path = socket_path;
  return {};
}

void FakeDaemon::stop() {
  std::lock_guard lifecycle(impl_->lifecycle_mutex);
  if (!impl_->server) return;
  // Cancels the calls in flight and returns once each has ended.
  impl_->server.reset();
}

std::expected<void, std::string> FakeDaemon::restart() {
  stop();
  return start(socket_path());
}

bool FakeDaemon::running() const {
  std::lock_guard lifecycle(impl_->lifecycle_mutex);
  return impl_->server != nullptr;
}

std::string FakeDaemon::socket_path() const {
  std::lock_guard lifecycle(impl_->lifecycle_mutex);
  return impl_->path;
}

void FakeDaemon::set_reply(Method method, Reply reply) {
  std::lock_guard lock(impl_->mutex);
  impl_->state(method).reply = std::move(reply);
}

void FakeDaemon::set_hook(Method method, ReplyHook hook) {
  std::lock_guard lock(impl_->mutex);
  impl_->state(method).hook = std::move(hook);
}

void FakeDaemon::fail_next(Method method, grpc::StatusCode code, std::string message, std::size_t count) {
  std::lock_guard lock(impl_->mutex);
  impl_->state(method).failures.push_back({grpc::Status(code, std::move(message)), count});
}

void FakeDaemon::hold_calls(Method method) {
  std::lock_guard lock(impl_->mutex);
  impl_->state(method).holding = true;
}

void FakeDaemon::release_calls(Method method) {
  std::vector<CallReactor*> claimed;
  {
    std::lock_guard lock(impl_->mutex);
    Impl::MethodState& method_state = impl_->state(method);
    method_state.holding = false;
    for (CallReactor* call : method_state.held) {
      if (call->claim()) claimed.push_back(call);
    }
    method_state.held.clear();
    impl_->changed.notify_all();
  }
  for (CallReactor* call : claimed) impl_->answer_unary(*call);
}

std::size_t FakeDaemon::held_calls(Method method) const {
  std::lock_guard lock(impl_->mutex);
  return impl_->state(method).held.size();
}

bool FakeDaemon::wait_for_held_calls(Method method, std::size_t count, std::chrono::milliseconds guard) const {
  return impl_->wait(guard, [&] { return impl_->state(method).held.size() >= count; });
}

void FakeDaemon::set_stream_script(Method method, StreamScript script) {
  std::lock_guard lock(impl_->mutex);
  impl_->state(method).script = std::move(script);
}


void FakeDaemon::push_item(Method method, std::string bytes) {
  Delivery delivery;
  {
    std::lock_guard lock(impl_->mutex);
    delivery = impl_->deliver_or_queue(impl_->state(method), Action{std::move(bytes)});
  }
  pump_all(delivery);
}

std::size_t FakeDaemon::broadcast(Method method, std::string bytes) {
  Delivery delivery;
  {
    std::lock_guard lock(impl_->mutex);
    delivery = deliver(impl_->state(method).subscribers, Action{std::move(bytes)});
  }
  pump_all(delivery);
  return delivery.reached;
}

void FakeDaemon::end_streams(Method method, grpc::Status status) {
  Delivery delivery;
  {
    std::lock_guard lock(impl_->mutex);
    Impl::MethodState& method_state = impl_->state(method);
    delivery = impl_->deliver_or_queue(method_state, Action{std::move(status)});
    method_state.subscribers.clear();
    impl_->changed.notify_all();
  }
  pump_all(delivery);
}

std::size_t FakeDaemon::subscriber_count(Method method) const {
  std::lock_guard lock(impl_->mutex);
  return impl_->live_subscribers(impl_->state(method));
}

bool FakeDaemon::wait_for_subscribers(Method method, std::size_t count, std::chrono::milliseconds guard) const {
  return impl_->wait(guard, [&] { return impl_->live_subscribers(impl_->state(method)) >= count; });
}

bool FakeDaemon::wait_for_no_subscribers(Method method, std::chrono::milliseconds guard) const {
  return impl_->wait(guard, [&] { return impl_->live_subscribers(impl_->state(method)) == 0; });
}

std::vector<RecordedRequest> FakeDaemon::requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->recorded;
}

std::vector<std::string> FakeDaemon::requests(Method method) const {
  std::lock_guard lock(impl_->mutex);
  std::vector<std::string> bytes;
  for (const RecordedRequest& request : impl_->recorded) {
    if (request.method == method) bytes.push_back(request.bytes);
  }
  return bytes;
}

std::size_t FakeDaemon::request_count() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->recorded.size();
}

namespace {

std::size_t count_of(const std::vector<RecordedRequest>& recorded, Method method) {
  return static_cast<std::size_t>(
      std::count_if(recorded.begin(), recorded.end(), [&](const RecordedRequest& r) { return r.method == method; }));
}

}  // namespace

std::size_t FakeDaemon::request_count(Method method) const {
  std::lock_guard lock(impl_->mutex);
  return count_of(impl_->recorded, method);
}

bool FakeDaemon::wait_for_requests(std::size_t count, std::chrono::milliseconds guard) const {
  return impl_->wait(guard, [&] { return impl_->recorded.size() >= count; });
}

bool FakeDaemon::wait_for_requests(Method method, std::size_t count, std::chrono::milliseconds guard) const {
  return impl_->wait(guard, [&] { return count_of(impl_->recorded, method) >= count; });
}

void FakeDaemon::clear_requests() {
  std::lock_guard lock(impl_->mutex);
  impl_->recorded.clear();
}

}  // namespace orbelin::testing

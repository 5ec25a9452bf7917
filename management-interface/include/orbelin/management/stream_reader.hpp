#pragma once

#include <expected>
#include <memory>
#include <utility>
#include <variant>

#include "orbelin/management/rpc_status.hpp"

namespace google::protobuf {
class Message;
}

namespace orbelin::management {

// One call in progress whose reply messages are read one at a time: the
// server stream of a stream method, or the single reply of a unary one.
class ServerStream {
 public:
  struct Impl;
  explicit ServerStream(std::unique_ptr<Impl> impl);
  ServerStream(ServerStream&&) noexcept;
  ServerStream& operator=(ServerStream&&) noexcept;
  // Cancels the call if it is still running.
  ~ServerStream();

  // Blocks until the next reply message, decodes it into `item` and returns
  // true; false when the call ended with status OK; the status when it failed.
  // A message that does not decode cancels the call and fails it with
  // Internal. Once the call has ended, every further call repeats its end.
  [[nodiscard]] std::expected<bool, RpcStatus> next(google::protobuf::Message& item);

  // Cancels the call; a waiting or later next() ends with status Cancelled
  // unless the call had ended already. Safe to call from any thread while
  // another thread waits in next(), as long as this object is neither moved
  // nor destroyed meanwhile.
  void cancel();

 private:
  std::unique_ptr<Impl> impl_;
};

// The end of a stream with status OK.
struct StreamEnd {
  friend bool operator==(StreamEnd, StreamEnd) = default;
};

// What a stream gives next: an item, its end, or the status it failed with.
template <class Item>
using StreamNext = std::variant<Item, StreamEnd, RpcStatus>;

// A server stream of messages of type Item.
template <class Item>
class StreamReader {
 public:
  explicit StreamReader(ServerStream stream) : stream_(std::move(stream)) {}

  // Blocks until the next item, the end or a failure (see ServerStream::next).
  [[nodiscard]] StreamNext<Item> next() {
    Item item;
    std::expected<bool, RpcStatus> step = stream_.next(item);
    if (!step) return std::move(step.error());
    if (!*step) return StreamEnd{};
    return item;
  }

  // See ServerStream::cancel: callable from another thread.
  void cancel() { stream_.cancel(); }

 private:
  ServerStream stream_;
};

}  // namespace orbelin::management

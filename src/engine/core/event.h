#pragma once
// A small typed event: button clicks, value changes, service callbacks. Subscribing returns a
// handle; dropping or resetting the handle unsubscribes. Handlers may subscribe or unsubscribe
// while the event is being raised; the change applies from the next raise.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ks {

class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& o) noexcept : cancel_(std::exchange(o.cancel_, nullptr)) {}
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Reset();
      cancel_ = std::exchange(o.cancel_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }
  void Reset() {
    if (cancel_) std::exchange(cancel_, nullptr)();
  }
  // Keeps the handler for the life of the event.
  void Release() { cancel_ = nullptr; }

 private:
  std::function<void()> cancel_;
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  [[nodiscard]] Subscription Subscribe(Handler h) {
    const int id = ++state_->nextId;
    state_->handlers.push_back({id, std::move(h)});
    std::weak_ptr<State> weak = state_;
    return Subscription([weak, id] {
      if (auto s = weak.lock()) std::erase_if(s->handlers, [id](const Entry& e) { return e.id == id; });
    });
  }
  // Subscribes for the life of the event (the usual case for buttons wired in a scene).
  void AddListener(Handler h) { Subscribe(std::move(h)).Release(); }

  void Invoke(Args... args) const {
    const auto snapshot = state_->handlers;  // handlers may change the list while we raise
    auto keepAlive = state_;
    for (const auto& e : snapshot) e.handler(args...);
  }
  size_t size() const { return state_->handlers.size(); }

 private:
  struct Entry {
    int id;
    Handler handler;
  };
  struct State {
    std::vector<Entry> handlers;
    int nextId = 0;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace ks

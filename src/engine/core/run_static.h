#pragma once
// RunStatic<T>: a class-wide field that lasts "for the run". Every one of them returns to its
// initial value when a new engine starts, so each test starts from a fresh run.
//   static inline RunStatic<DatabaseManager*> instance{nullptr};
#include <functional>
#include <utility>

namespace ks {

namespace detail {
void RegisterRunStaticReset(std::function<void()> reset);
}

// Puts every RunStatic back to its initial value (the engine calls this when it starts).
void ResetRunStatics();

template <class T>
class RunStatic {
 public:
  RunStatic() : RunStatic(T{}) {}
  RunStatic(T initial) : value_(initial), initial_(std::move(initial)) {
    detail::RegisterRunStaticReset([this] { value_ = initial_; });
  }
  RunStatic(const RunStatic&) = delete;
  RunStatic& operator=(const RunStatic&) = delete;

  RunStatic& operator=(T v) {
    value_ = std::move(v);
    return *this;
  }
  operator const T&() const { return value_; }
  const T& get() const { return value_; }
  T& mutableValue() { return value_; }
  auto operator->() const { return value_; }

 private:
  T value_;
  T initial_;
};

}  // namespace ks

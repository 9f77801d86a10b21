#pragma once
// An object's tag: reads and compares like a string, and every assignment keeps the engine's
// index of tagged objects in step, so finding objects by tag costs the size of the answer.
#include <ostream>
#include <string>
#include <string_view>

namespace ks {

class GameObject;

class ObjectTag {
 public:
  explicit ObjectTag(GameObject& owner) : owner_(owner) {}
  ObjectTag(const ObjectTag&) = delete;
  ObjectTag& operator=(const ObjectTag& other) { return *this = std::string_view(other.value_); }
  ObjectTag& operator=(std::string_view tag);

  const std::string& str() const { return value_; }
  operator const std::string&() const { return value_; }
  bool empty() const { return value_.empty(); }
  const char* c_str() const { return value_.c_str(); }

  friend bool operator==(const ObjectTag& a, std::string_view b) { return a.value_ == b; }
  friend std::ostream& operator<<(std::ostream& out, const ObjectTag& t) { return out << t.value_; }

  static constexpr std::string_view kUntagged = "Untagged";

 private:
  friend class TagIndex;
  GameObject& owner_;
  std::string value_{kUntagged};
  int slot_ = -1;  // place in the index's list for this tag (-1: not listed)
};

}  // namespace ks

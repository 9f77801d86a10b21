#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/engine.h"
#include "engine/scene/recorder.h"

namespace ks {
namespace {

using test::Journal;

// The engine calls only the per-frame hooks a component's class has; these are the shapes a
// class can take on the way to its hook.
class OnlyLate : public Component {
 public:
  explicit OnlyLate(Journal& j) : j_(j) {}
  void LateUpdate() override { j_.push_back("late.LateUpdate"); }

 private:
  Journal& j_;
};

class Ticking : public Component {
 public:
  explicit Ticking(Journal& j, std::string label) : j_(j), label_(std::move(label)) {}
  void FixedUpdate() override { j_.push_back(label_ + ".FixedUpdate"); }
  void Update() override { j_.push_back(label_ + ".Update"); }

 protected:
  Journal& j_;
  std::string label_;
};

// Has its hooks only through its base.
class InheritsTicking : public Ticking {
 public:
  using Ticking::Ticking;
};

// Keeps its hook private: it must still be called.
class PrivateUpdate : public Component {
 public:
  explicit PrivateUpdate(Journal& j) : j_(j) {}

 private:
  void Update() override { j_.push_back("private.Update"); }
  Journal& j_;
};

class Quiet : public Component {};

class Updating : public Component {
 public:
  Updating(Journal& j, std::string label) : j_(j), label_(std::move(label)) {}
  void Update() override { j_.push_back(label_ + ".Update"); }

 private:
  Journal& j_;
  std::string label_;
};

class DestroysOther : public Component {
 public:
  GameObject* victim = nullptr;
  void Update() override {
    if (victim) engine().DestroyNow(*victim);
    victim = nullptr;
  }
};

TEST(FrameHooks, EachHookReachesItsComponentsInWakingOrder) {
  Journal j;
  Engine e;
  GameObject& o = e.CreateObject("o");
  o.AddComponent<Ticking>(j, "a");
  o.AddComponent<Quiet>();
  o.AddComponent<OnlyLate>(j);
  o.AddComponent<InheritsTicking>(j, "b");
  o.AddComponent<PrivateUpdate>(j);
  e.Step(1.0 / 60);  // everything wakes and starts
  j.clear();
  e.Step(Time::kFixedDeltaTime);
  const Journal expected = {"a.FixedUpdate", "b.FixedUpdate",  "a.Update",
                            "b.Update",      "private.Update", "late.LateUpdate"};
  EXPECT_EQ(j, expected);
}

TEST(FrameHooks, HiddenDisabledAndDestroyedComponentsAreSkippedAndTheRestGoOn) {
  Journal j;
  Engine e;
  GameObject& first = e.CreateObject("first");
  auto& killer = first.AddComponent<DestroysOther>();
  GameObject& gone = e.CreateObject("gone");
  gone.AddComponent<Updating>(j, "gone");
  GameObject& hidden = e.CreateObject("hidden");
  hidden.AddComponent<Updating>(j, "hidden");
  GameObject& last = e.CreateObject("last");
  auto& off = last.AddComponent<Updating>(j, "off");
  last.AddComponent<Updating>(j, "last");
  e.Step(1.0 / 60);
  j.clear();
  killer.victim = &gone;  // destroyed by an earlier Update in the same pass
  hidden.SetActive(false);
  off.SetEnabled(false);
  e.Step(1.0 / 60);
  EXPECT_EQ(j, Journal{"last.Update"});
  // Added later, woken later: it joins after everything already there.
  last.AddComponent<Updating>(j, "new");
  hidden.SetActive(true);
  j.clear();
  e.Step(1.0 / 60);
  e.Step(1.0 / 60);
  j.clear();
  e.Step(1.0 / 60);
  EXPECT_EQ(j, (Journal{"hidden.Update", "last.Update", "new.Update"}));
}

}  // namespace
}  // namespace ks

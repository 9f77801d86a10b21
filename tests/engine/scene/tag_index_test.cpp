/*
 * Checks an index of objects by tag against a plain walk of the scenes. The index must give the
 * same objects in the same order as the walk, leaving out hidden ones, whatever has been retagged,
 * moved, hidden, loaded or destroyed since. Two tests follow fixed scenarios with written-out
 * answers; the last applies random changes and puts the same question to both after each one.
 */
#include "engine/scene/tag_index.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/scene/engine.h"

namespace ks {
namespace {

// What finding by tag answered before the index: every active object, walked in scene order.
std::vector<GameObject*> Walked(const Engine& e, std::string_view tag) {
  std::vector<GameObject*> out;
  // false leaves out inactive objects; returning true keeps the walk going to the end.
  e.VisitObjects(false, [&](GameObject& o) {
    if (o.tag == tag) out.push_back(&o);
    return true;
  });
  return out;
}

std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
  std::vector<std::string> out;
  for (const GameObject* o : objects) out.push_back(o->name);
  return out;
}

void ExpectSameAsWalk(const Engine& e, std::string_view tag) {
  const std::vector<GameObject*> walked = Walked(e, tag);
  // Names come first because they make a failure readable; the pointers on the next line prove
  // that the objects are the same ones.
  EXPECT_EQ(Names(e.FindGameObjectsWithTag(tag)), Names(walked)) << tag;
  EXPECT_EQ(e.FindGameObjectsWithTag(tag), walked) << tag;
  // With several matches the single lookup must return the first in scene order.
  EXPECT_EQ(e.FindWithTag(tag), walked.empty() ? nullptr : walked.front()) << tag;
}

TEST(TagIndex, AnswersInSceneOrderThroughRetagsMovesHidingAndDestroys) {
  Engine e;
  GameObject& a = e.CreateObject("a");
  GameObject& b = e.CreateObject("b");
  GameObject& a1 = e.CreateObject("a1", &a);  // made after b, yet walked before it
  a.tag = "Stop";
  b.tag = "Stop";
  a1.tag = "Stop";
  EXPECT_EQ(Names(e.FindGameObjectsWithTag("Stop")), (std::vector<std::string>{"a", "a1", "b"}));

  b.tag = "Light";
  EXPECT_EQ(Names(e.FindGameObjectsWithTag("Stop")), (std::vector<std::string>{"a", "a1"}));
  EXPECT_EQ(e.FindWithTag("Light"), &b);

  a.SetActive(false);  // hides a1 too
  EXPECT_TRUE(e.FindGameObjectsWithTag("Stop").empty());
  EXPECT_EQ(e.FindWithTag("Stop"), nullptr);
  a.SetActive(true);

  b.tag = "Stop";
  // Puts b ahead of a among the roots; tags and parents are unchanged here, so the index must
  // notice a pure change of order.
  b.transform().SetAsFirstSibling();
  EXPECT_EQ(Names(e.FindGameObjectsWithTag("Stop")), (std::vector<std::string>{"b", "a", "a1"}));
  // As a root, a1 lands after a, so the answer stays the same although the tree changed.
  a1.transform().SetParent(nullptr);
  EXPECT_EQ(Names(e.FindGameObjectsWithTag("Stop")), (std::vector<std::string>{"b", "a", "a1"}));
  b.transform().SetParent(&a1.transform());
  EXPECT_EQ(Names(e.FindGameObjectsWithTag("Stop")), (std::vector<std::string>{"a", "a1", "b"}));
  // The persistent scene is walked after the open ones.
  e.DontDestroyOnLoad(a);
  EXPECT_EQ(Names(e.FindGameObjectsWithTag("Stop")), (std::vector<std::string>{"a1", "b", "a"}));

  e.Destroy(a1);                                           // and b with it
  EXPECT_EQ(e.FindGameObjectsWithTag("Stop").size(), 3u);  // at the end of the frame
  e.Step(1.0 / 60);
  EXPECT_EQ(Names(e.FindGameObjectsWithTag("Stop")), (std::vector<std::string>{"a"}));
  // The entries of a1 and b are really removed, not merely skipped by the lookup.
  EXPECT_EQ(e.tags().CountListed("Stop"), 1u);
  // The default tag is not listed, but asking for it still answers.
  ExpectSameAsWalk(e, "Untagged");
}

TEST(TagIndex, ScenesLoadAndUnloadInOrder) {
  Engine e;
  e.scenes().Register("Town", [&](Scene&) {
    for (int i = 0; i < 3; ++i) e.CreateObject("town" + std::to_string(i)).tag = "Station";
  });
  e.scenes().Register("Drive", [&](Scene&) {
    GameObject& marker = e.CreateObject("marker");
    marker.tag = "Station";
    e.CreateObject("hidden", &marker).tag = "Station";
    // Hides only the child, so the scene has one tagged object that is found and one that is not.
    marker.transform().GetChild(0).gameObject().SetActive(false);
  });
  e.scenes().LoadScene("Drive");
  e.Step(1.0 / 60);
  e.scenes().LoadScene("Town", LoadSceneMode::Additive);
  e.Step(1.0 / 60);
  EXPECT_EQ(Names(e.FindGameObjectsWithTag("Station")),
            (std::vector<std::string>{"marker", "town0", "town1", "town2"}));
  ExpectSameAsWalk(e, "Station");
  e.scenes().UnloadSceneAsync("Drive");
  e.Step(1.0 / 60);
  EXPECT_EQ(Names(e.FindGameObjectsWithTag("Station")), (std::vector<std::string>{"town0", "town1", "town2"}));
  e.scenes().LoadScene("Drive");  // replaces the town
  e.Step(1.0 / 60);
  EXPECT_EQ(Names(e.FindGameObjectsWithTag("Station")), (std::vector<std::string>{"marker"}));
  EXPECT_EQ(e.tags().CountListed("Station"), 2u);  // the hidden one is listed, not found
}

// Many random changes to a small tree, each followed by the same question to the index and to
// a walk of every object.
TEST(TagIndex, AgreesWithAFullWalkAfterEveryChange) {
  Engine e;
  // A fixed seed repeats the same changes from run to run, so a reported step can be reached
  // again.
  std::mt19937 rng(12345);
  const char* const tags[] = {"Untagged", "People", "Vehicle", "ReachPoint"};
  std::vector<Ref<GameObject>> made;
  auto pick = [&]() -> GameObject* {
    // Dead and dying objects are dropped before choosing; the null test comes first because a dead
    // Ref cannot be asked destroying().
    std::erase_if(made, [](const Ref<GameObject>& r) { return !r || r->destroying(); });
    if (made.empty()) return nullptr;
    return made[std::uniform_int_distribution<size_t>(0, made.size() - 1)(rng)].get();
  };
  for (int step = 0; step < 600; ++step) {
    const int op = std::uniform_int_distribution<int>(0, 7)(rng);
    GameObject* o = pick();
    GameObject* other = pick();
    switch (op) {
      case 0:
      case 1: {
        // Operation 1 hangs the new object under other, or makes a root when pick() found nothing.
        GameObject& n = e.CreateObject("o" + std::to_string(step), op == 1 ? other : nullptr);
        n.tag = tags[std::uniform_int_distribution<int>(0, 3)(rng)];
        made.emplace_back(&n);
        break;
      }
      case 2:
        if (o) o->tag = tags[std::uniform_int_distribution<int>(0, 3)(rng)];
        break;
      case 3:
        if (o) o->SetActive(!o->activeSelf());
        break;
      case 4:
        // Refuses to move o under one of its own descendants, which would close a loop in the
        // tree.
        if (o && other && !other->transform().IsChildOf(o->transform())) o->transform().SetParent(&other->transform());
        break;
      case 5:
        if (o) o->transform().SetSiblingIndex(std::uniform_int_distribution<int>(0, 3)(rng));
        break;
      case 6:
        if (o) e.Destroy(*o);
        e.Step(1.0 / 60);
        break;
      case 7:
        if (o && step % 5 == 0) e.DontDestroyOnLoad(*o);
        break;
    }
    for (const char* t : tags) ExpectSameAsWalk(e, t);
    // EXPECT failures do not stop a test, so this ends it at the first step that disagrees and
    // names the change behind it.
    if (HasFailure()) FAIL() << "after step " << step << " (operation " << op << ")";
  }
}

}  // namespace
}  // namespace ks

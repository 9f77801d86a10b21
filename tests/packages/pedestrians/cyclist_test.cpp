/*
 * Rides a cyclist round a square route and then runs cars into one, using the town, physics and
 * audio recorder of PedestrianTest. The first test samples the rider's position on each frame to
 * judge pace, distance from the route and whether the loop starts over. The second holds the rider
 * still and shows that the car's tag and the reported player speed decide between staying up and
 * falling, with the scream, ragdoll and later removal that a fall brings.
 */
#include "packages/pedestrians/cyclist.h"

#include <glm/geometric.hpp>

#include "pedestrian_fixture.h"

namespace ks::test {
namespace {

class CyclistTest : public PedestrianTest {
 protected:
  // A 20 m square ridden anticlockwise seen from above, starting at its first corner.
  const std::vector<Vec3> square{{0, 0, 0}, {20, 0, 0}, {20, 0, 20}, {0, 0, 20}};

  GameObject& Rider() {
    Engine::ConstructionScope scope(engine);
    GameObject& root = engine.CreateObject("cyclist");
    root.transform().SetPosition(square[0]);
    // Faces +x, along the first edge of the square, so the ride starts without a turn.
    root.transform().SetRotation(LookRotation(kRight));
    GameObject& model = MakeRig(engine, "Person");
    model.transform().SetParent(&root.transform(), false);
    model.AddComponent<Animator>().SetController(BuiltInAnimations().Controller("Person"));
    CyclistOptions options;
    options.route = square;
    options.deathSounds = {LazyClip(Scream())};
    AddCyclistParts(root, options);
    return root;
  }
  // Distance from `p` to the square's outline.
  float OffRoute(Vec3 p) const {
    float best = 1e9f;
    for (size_t i = 0; i < square.size(); ++i) {
      const Vec3 a = square[i], b = square[(i + 1) % square.size()];
      // Projects the point onto the edge and clamps to its ends. For p = (10, 0, 1) the first edge
      // gives t = 200 / 400 = 0.5 and the nearest point (10, 0, 0), so the result is 1 m.
      const float t = glm::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
      best = std::min(best, glm::length(Vec3(p.x, 0, p.z) - (a + t * (b - a))));
    }
    return best;
  }
};

TEST_F(CyclistTest, RidesItsRouteRoundAndRoundAtItsPace) {
  GameObject& bike = Rider();
  EXPECT_EQ(bike.tag, "Bcycle");
  EXPECT_NE(bike.GetComponent<RagdollScript>(), nullptr);
  const Cyclist* c = bike.GetComponent<Cyclist>();
  float worst = 0.0f, travelled = 0.0f;
  Vec3 last = bike.transform().position();
  bool wrapped = false;
  int previous = c->nextPoint();
  for (int f = 0; f < 25 * 60; ++f) {
    engine.Step(1.0 / 60.0);
    const Vec3 p = bike.transform().position();
    travelled += glm::length(p - last);
    last = p;
    worst = std::max(worst, OffRoute(p));
    // The index of the next point drops only when the route goes back to an earlier corner.
    wrapped |= c->nextPoint() < previous;
    previous = c->nextPoint();
  }
  // 4.5 m/s for 25 s is 112.5 m, more than one lap of the 80 m square, so the wrap must show up
  // within the run.
  EXPECT_NEAR(travelled, 4.5f * 25.0f, 2.0f);
  EXPECT_LT(worst, 2.5f) << "cuts the corners a little, never strays";
  EXPECT_TRUE(wrapped) << "a loop starts over";
}

TEST_F(CyclistTest, ComesOffWhenTrafficHitsButNotWhenTheTaxiCreepsIntoThem) {
  struct Case {
    const char* tag;
    float kmh;
    bool falls;
  };
  // Both cars report 4 km/h, so the tag alone makes the difference.
  for (const Case& c : {Case{"Player", 4.0f, false}, Case{"Vehicle", 4.0f, true}}) {
    SCOPED_TRACE(c.tag);
    world->playerSpeedKmh = [kmh = c.kmh] { return kmh; };
    GameObject& bike = Rider();
    // A rider at rest stays at the first corner, in the path of the car that comes up from z = -3.
    bike.GetComponent<Cyclist>()->speed = 0.0f;
    Ref<GameObject> alive(&bike);
    GameObject* car = nullptr;
    {
      Engine::ConstructionScope scope(engine);
      car = &engine.CreateObject("car");
      car->tag = c.tag;
      car->transform().SetPosition(Vec3(0.0f, 0.0f, -3.0f));
      car->AddComponent<Rigidbody>().SetKinematic(true);
      auto& box = car->AddComponent<BoxCollider>();
      box.size = Vec3(1.8f, 1.4f, 3.0f);
      box.center = Vec3(0.0f, 0.8f, 0.0f);
    }
    const int before = Screams();
    for (int f = 0; f < 60; ++f) {
      // The box really moves at 3 m/s, about 10.8 km/h. The player's car still fells nobody,
      // because the reported 4 km/h is what counts.
      car->transform().Translate(Vec3(0.0f, 0.0f, 3.0f / 60.0f), true);
      engine.Step(1.0 / 60.0);
    }
    EXPECT_EQ(bike.GetComponent<Cyclist>()->fallen(), c.falls);
    EXPECT_EQ(Screams() - before, c.falls ? 1 : 0);
    Transform* hips = bike.transform().Find("Person")->Find("Hips");
    EXPECT_EQ(hips->gameObject().GetComponent<Rigidbody>() != nullptr, c.falls);
    Run(10.5f);
    EXPECT_EQ(static_cast<bool>(alive), !c.falls);
    // A fallen rider has been removed by now, so `bike` may be used only while the Ref still
    // holds.
    if (alive) engine.Destroy(bike);
    engine.Destroy(*car);
    Run(0.1f);
  }
}

}  // namespace
}  // namespace ks::test

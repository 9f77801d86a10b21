#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "traffic_fixture.h"

namespace ks::test {
namespace {

constexpr int kGround = 8;
constexpr int kSensors = 9;

// What the ground under the ring hears of the cars' sensing volumes.
class Heard : public Component {
 public:
  void OnTriggerEnter(Collider& other) override { names.push_back(other.gameObject().name); }
  std::vector<std::string> names;
};

struct SensorCase {
  int layer;
  bool groundHearsIt;
  friend void PrintTo(const SensorCase& c, std::ostream* os) { *os << "layer " << c.layer; }
};

class SensorLayer : public TrafficWorld, public ::testing::WithParamInterface<SensorCase> {};

// On a layer kept off the ground the sensing volume never meets the ground, and still holds the
// car for the taxi's body.
TEST_P(SensorLayer, KeepsOffTheGroundAndStillSeesTheTaxi) {
  physics.IgnoreLayerCollision(kSensors, kGround);
  system->sensorLayer = GetParam().layer;
  Heard* heard = nullptr;
  GameObject* taxi = nullptr;
  {
    Engine::ConstructionScope scope(engine);
    GameObject& ground = engine.CreateObject("Ground");
    ground.layer = kGround;
    ground.transform().SetPosition(Vec3(50.0f, 0.5f, 50.0f));  // up to the sensing volumes' height
    ground.AddComponent<BoxCollider>().size = Vec3(200.0f, 1.0f, 200.0f);
    heard = &ground.AddComponent<Heard>();
    taxi = &engine.CreateObject("Taxi");
    taxi->tag = "Player";
    taxi->transform().SetPosition(system->network().lanes[0].path.PointAt(40.0f));
    auto& box = taxi->AddComponent<BoxCollider>();
    box.size = Vec3(2.0f, 1.5f, 4.5f);
    box.center = Vec3(0.0f, 0.75f, 0.0f);
    taxi->AddComponent<Rigidbody>().SetKinematic(true);
  }
  HoldSignal(TrafficMode::Go);
  TrafficCar& car = system->SpawnCar(0, 10.0f);
  EXPECT_EQ(car.transform().Find("TrafficSensor")->gameObject().layer, GetParam().layer);
  Run(10.0f);
  EXPECT_EQ(car.hold(), TrafficCar::Hold::Player);
  EXPECT_LT(car.mover()->speed(), 0.05f);
  EXPECT_EQ(std::count(heard->names.begin(), heard->names.end(), "TrafficSensor"), GetParam().groundHearsIt ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Traffic, SensorLayer, ::testing::Values(SensorCase{0, true}, SensorCase{kSensors, false}));

}  // namespace
}  // namespace ks::test

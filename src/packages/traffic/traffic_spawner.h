#pragma once
// Keeps a steady number of traffic cars around the player: every check removes the cars that
// have fallen far behind and places new ones on random lanes in a ring around the player (out of
// sight, clear of other cars). Without a player it fills the network anywhere and removes none.
// Sits on the object of the TrafficSystem it spawns for.
#include "engine/scene/component.h"

namespace ks {

class TrafficSystem;

class TrafficSpawner : public Component {
 public:
  int density = 30;             // cars kept
  float spawnMin = 80.0f;       // m from the player: nearer than this nobody appears
  float spawnMax = 250.0f;      // m
  float removeBeyond = 320.0f;  // m
  float clearance = 15.0f;      // m from any other car
  float checkEvery = 1.0f;      // s
  int triesPerCheck = 40;

  void Start() override;
  // One check (also what the repeating call runs).
  void Refill();

 private:
  TrafficSystem* system_ = nullptr;
};

}  // namespace ks

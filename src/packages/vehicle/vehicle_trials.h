#pragma once
// Standard drives on a flat test ground, for tuning a vehicle from its data alone: each trial
// builds its own small world, drives the vehicle by script and measures.
#include "packages/vehicle/vehicle_tuning.h"

namespace ks::vehicle {

struct TrialFigures {
  float zeroTo100S = -1.0f;         // full throttle from rest to 100 km/h (-1: never within a minute)
  float topSpeedKmh = 0.0f;         // after 90 s of full throttle
  float brake100To0M = -1.0f;       // full brakes from 100 km/h to a stop
  float fullLockMaxRollDeg = 0.0f;  // largest body roll in a full-lock turn entered at 50 km/h
  bool rolledOver = false;
};

TrialFigures RunTrials(const VehicleTuning& tuning);

}  // namespace ks::vehicle

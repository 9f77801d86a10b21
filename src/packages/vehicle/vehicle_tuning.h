#pragma once
// A vehicle's numbers, with their units, as read from its tuning file. The built-in defaults are
// a city cab; a file only needs the fields it changes. Reading is strict: an unknown field, a
// value of the wrong type or out of its range is logged with the file and field, and that field
// keeps its default. A missing or malformed file is logged and gives the defaults.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.h"

namespace ks {
class Log;
}

namespace ks::vehicle {

enum class DriveWheels { Front, Rear, All };

struct VehicleTuning {
  std::string name = "City cab";
  struct Body {
    float massKg = 1300.0f;
    Vec3 sizeM{1.8f, 1.4f, 4.4f};        // the body's box
    Vec3 boxCenterM{0.0f, 0.55f, 0.0f};  // box center, from the vehicle's origin (wheel mounts' height)
    Vec3 centerOfMassM{0.0f, 0.1f, 0.1f};
    float dragAreaM2 = 0.70f;  // drag coefficient × frontal area
  } body;
  struct EngineCurve {
    float idleRpm = 800.0f;
    float redlineRpm = 6200.0f;
    std::vector<std::pair<float, float>> torqueCurveNm{{800, 150}, {2500, 190}, {4200, 205}, {6200, 170}};
    float engineBrakeNm = 35.0f;  // drag torque off throttle, at the engine
    bool runningAtStart = true;
  } engine;
  struct Gears {
    std::vector<float> ratios{3.4f, 2.05f, 1.4f, 1.05f, 0.84f};
    float reverseRatio = 3.3f;
    float finalDrive = 4.1f;
    float efficiency = 0.85f;
    float upshiftRpm = 5700.0f;
    float downshiftRpm = 2400.0f;
    float shiftTimeS = 0.25f;
  } gearbox;
  struct Wheels {
    float radiusM = 0.32f;
    float frontAxleM = 1.35f;  // forward of the origin
    float rearAxleM = -1.35f;
    float trackM = 1.55f;
    float mountHeightM = 0.0f;
    float suspensionTravelM = 0.2f;
    float springNPerM = 38000.0f;
    float damperNsPerM = 3200.0f;
    float antiRollNPerM = 9000.0f;
    float grip = 1.0f;              // tyre friction coefficient
    float lateralStiffness = 0.6f;  // share of the side slip the tyre removes each step, 0..1
    float rollingResistance = 0.015f;
    float handbrakeGrip = 0.35f;  // rear side grip while the handbrake is on, share of grip
    DriveWheels drive = DriveWheels::Front;
  } wheels;
  struct BrakeForces {
    float maxForceN = 16000.0f;  // all wheels together, at full pedal
    float frontBias = 0.65f;
    float handbrakeForceN = 6000.0f;
  } brakes;
  struct Steer {
    float maxAngleDeg = 35.0f;
    float highSpeedAngleDeg = 7.0f;
    float highSpeedKmh = 130.0f;
    float rateDegPerS = 180.0f;
  } steering;
};

// Reads `text` (named `source` in log lines) over `defaults`.
VehicleTuning ParseVehicleTuning(std::string_view text, std::string_view source, Log& log,
                                 const VehicleTuning& defaults = {});
// Reads a tuning file (at most kMaxTuningBytes).
VehicleTuning LoadVehicleTuning(const std::filesystem::path& file, Log& log, const VehicleTuning& defaults = {});
inline constexpr size_t kMaxTuningBytes = 64 * 1024;

}  // namespace ks::vehicle

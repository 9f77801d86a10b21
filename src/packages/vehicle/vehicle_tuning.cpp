/*
 * Turns a JSON text into a vehicle tuning, starting from a copy of the defaults and overwriting
 * only the fields that pass their checks. LoadVehicleTuning reads a bounded amount of the file and
 * passes it to ParseVehicleTuning, which refuses the whole text if it is too large, too deep or
 * not an object. After that a bad field costs only itself: Reader logs a warning and the default
 * stays. Rules that tie several fields together are checked last, once all the sections have been
 * read.
 */
#include "packages/vehicle/vehicle_tuning.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace ks::vehicle {

namespace {

using nlohmann::json;

// Tuning files are flat: an object of sections of fields. Anything nested deeper is refused
// before parsing.
constexpr int kMaxDepth = 6;

// Counts open brackets without parsing, and stops at the seventh level. The deepest valid field, a
// torque curve point, needs four: root, section, list, point. Mismatched brackets are not noticed
// here; the parser rejects them.
bool TooDeep(std::string_view text) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char ch : text) {
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string
      // and a bracket behind it is still not counted.
      if (escaped)
        escaped = false;
      else if (ch == '\\')
        escaped = true;
      else if (ch == '"')
        inString = false;
      continue;
    }
    if (ch == '"')
      inString = true;
    else if (ch == '{' || ch == '[') {
      if (++depth > kMaxDepth) return true;
    } else if (ch == '}' || ch == ']') {
      --depth;
    }
  }
  return false;
}

// Checks single values and reports the bad ones under the source's name. It keeps a view of that
// name and a reference to the log, so both must outlive it.
class Reader {
 public:
  Reader(std::string_view source, Log& log) : source_(source), log_(log) {}

  void Bad(const std::string& field, const std::string& why) {
    log_.Warning(std::string(source_) + ": field '" + field + "' " + why + "; using the built-in default");
  }

  // Writes `out` only on success, so a refused value leaves the default in place. False also means
  // the warning has been logged, and callers need not add their own.
  bool Number(const json& v, const std::string& field, float lo, float hi, float& out) {
    if (!v.is_number()) {
      Bad(field, "is not a number");
      return false;
    }
    const double d = v.get<double>();
    // Checked as a double before narrowing, so a value like 1e300 is refused here and never
    // reaches the cast to float.
    if (!std::isfinite(d) || d < lo || d > hi) {
      Bad(field, "is out of range (" + Fmt(lo) + " to " + Fmt(hi) + ")");
      return false;
    }
    out = static_cast<float>(d);
    return true;
  }

  bool Vector(const json& v, const std::string& field, float lo, float hi, Vec3& out) {
    if (!v.is_array() || v.size() != 3) {
      Bad(field, "is not a list of three numbers");
      return false;
    }
    // Collected apart from `out`: if the third number is bad, the first two must not end up mixed
    // with the default's third.
    Vec3 r;
    for (int i = 0; i < 3; ++i)
      if (!Number(v[static_cast<size_t>(i)], field, lo, hi, r[i])) return false;
    out = r;
    return true;
  }

  // Runs the reader of every known field of `section`; unknown fields are reported.
  void Section(const json& root, const std::string& name,
               const std::map<std::string, std::function<void(const json&, const std::string&)>>& fields) {
    auto it = root.find(name);
    // A missing section is normal and brings no warning: its fields keep their defaults.
    if (it == root.end()) return;
    if (!it->is_object()) {
      Bad(name, "is not an object");
      return;
    }
    for (const auto& [key, value] : it->items()) {
      const std::string field = name + "." + key;
      auto f = fields.find(key);
      if (f == fields.end()) {
        log_.Warning(std::string(source_) + ": unknown field '" + field + "' ignored");
        continue;
      }
      // The field's own reader gets the full name, such as body.massKg, for its warnings.
      f->second(value, field);
    }
  }

  // to_string prints six decimals; the trailing zeros go, then a bare point: 0.200000 becomes 0.2,
  // and 20.000000 becomes 20.
  static std::string Fmt(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }

 private:
  std::string_view source_;
  Log& log_;
};

}  // namespace

VehicleTuning ParseVehicleTuning(std::string_view text, std::string_view source, Log& log,
                                 const VehicleTuning& defaults) {
  VehicleTuning t = defaults;
  const std::string src(source);
  // The cheap checks come first, so an oversized or deeply nested text never reaches the parser.
  if (text.size() > kMaxTuningBytes) {
    log.Warning(src + ": larger than " + std::to_string(kMaxTuningBytes) + " bytes; using the built-in defaults");
    return t;
  }
  if (TooDeep(text)) {
    log.Warning(src + ": nested too deeply; using the built-in defaults");
    return t;
  }
  // With exceptions switched off, a syntax error comes back as a discarded value, which the next
  // check turns into a warning.
  const json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    log.Warning(src + ": not a JSON object; using the built-in defaults");
    return t;
  }
  Reader r(source, log);
  // num, vec and flag each build a reader bound to one field of `t`. They hold references to `t`
  // and `r`, so they may only be used inside this function.
  auto num = [&](float& target, float lo, float hi) {
    return [&target, lo, hi, &r](const json& v, const std::string& f) { r.Number(v, f, lo, hi, target); };
  };
  auto vec = [&](Vec3& target, float lo, float hi) {
    return [&target, lo, hi, &r](const json& v, const std::string& f) { r.Vector(v, f, lo, hi, target); };
  };
  auto flag = [&](bool& target) {
    return [&target, &r](const json& v, const std::string& f) {
      if (v.is_boolean())
        target = v.get<bool>();
      else
        r.Bad(f, "is not true or false");
    };
  };

  // Only reports unknown names at the top level; unknown names inside a section are reported by
  // Section. A comment entry is accepted here and never read.
  for (const auto& [key, value] : root.items()) {
    static const char* kSections[] = {"name", "comment", "body", "engine", "gearbox", "wheels", "brakes", "steering"};
    if (std::find(std::begin(kSections), std::end(kSections), key) == std::end(kSections))
      log.Warning(src + ": unknown field '" + key + "' ignored");
  }
  if (auto it = root.find("name"); it != root.end()) {
    // The limit counts bytes, not letters: in UTF-8 an accented letter takes two or more.
    if (it->is_string() && it->get<std::string>().size() <= 64)
      t.name = it->get<std::string>();
    else
      r.Bad("name", "is not a short text");
  }

  r.Section(root, "body",
            {{"massKg", num(t.body.massKg, 50, 40000)},
             {"sizeM", vec(t.body.sizeM, 0.2f, 20)},
             {"boxCenterM", vec(t.body.boxCenterM, -5, 5)},
             {"centerOfMassM", vec(t.body.centerOfMassM, -5, 5)},
             {"dragAreaM2", num(t.body.dragAreaM2, 0, 20)}});

  r.Section(root, "engine",
            {{"idleRpm", num(t.engine.idleRpm, 300, 3000)},
             {"redlineRpm", num(t.engine.redlineRpm, 1500, 20000)},
             {"engineBrakeNm", num(t.engine.engineBrakeNm, 0, 2000)},
             {"runningAtStart", flag(t.engine.runningAtStart)},
             {"torqueCurveNm", [&](const json& v, const std::string& f) {
                if (!v.is_array() || v.size() < 2 || v.size() > 32) {
                  r.Bad(f, "is not a list of 2 to 32 [rpm, Nm] points");
                  return;
                }
                // Built apart and moved in at the end, so one bad point drops the whole list and
                // keeps the default curve. A curve cut short would have another shape than either.
                std::vector<std::pair<float, float>> curve;
                for (const json& p : v) {
                  float rpm = 0, nm = 0;
                  if (!p.is_array() || p.size() != 2) {
                    r.Bad(f, "has a point that is not [rpm, Nm]");
                    return;
                  }
                  // Number has already logged the reason, so this returns without a second
                  // warning.
                  if (!r.Number(p[0], f, 0, 20000, rpm) || !r.Number(p[1], f, 0, 10000, nm)) return;
                  // The rpm must strictly rise: points at 1000, 2000, 2000 are refused at the
                  // third.
                  if (!curve.empty() && rpm <= curve.back().first) {
                    r.Bad(f, "has rpm values that do not rise");
                    return;
                  }
                  curve.emplace_back(rpm, nm);
                }
                t.engine.torqueCurveNm = std::move(curve);
              }}});

  r.Section(root, "gearbox",
            {{"reverseRatio", num(t.gearbox.reverseRatio, 0.3f, 10)},
             {"finalDrive", num(t.gearbox.finalDrive, 0.5f, 10)},
             {"efficiency", num(t.gearbox.efficiency, 0.3f, 1)},
             {"upshiftRpm", num(t.gearbox.upshiftRpm, 1000, 20000)},
             {"downshiftRpm", num(t.gearbox.downshiftRpm, 500, 15000)},
             {"shiftTimeS", num(t.gearbox.shiftTimeS, 0, 2)},
             {"ratios", [&](const json& v, const std::string& f) {
                if (!v.is_array() || v.empty() || v.size() > 10) {
                  r.Bad(f, "is not a list of 1 to 10 ratios");
                  return;
                }
                // The same all-or-nothing rule as the torque curve. Ratios must strictly fall:
                // 3.5, 2.1, 1.4 passes, while 3.5, 2.1, 2.1 is refused.
                std::vector<float> ratios;
                for (const json& x : v) {
                  float ratio = 0;
                  if (!r.Number(x, f, 0.2f, 10, ratio)) return;
                  if (!ratios.empty() && ratio >= ratios.back()) {
                    r.Bad(f, "has ratios that do not fall from first gear up");
                    return;
                  }
                  ratios.push_back(ratio);
                }
                t.gearbox.ratios = std::move(ratios);
              }}});

  // Some lower limits protect divisions elsewhere: the controller divides by radiusM and
  // RestHeight by springNPerM, so neither may be read as zero.
  r.Section(root, "wheels",
            {{"radiusM", num(t.wheels.radiusM, 0.1f, 1.5f)},
             {"frontAxleM", num(t.wheels.frontAxleM, -10, 10)},
             {"rearAxleM", num(t.wheels.rearAxleM, -10, 10)},
             {"trackM", num(t.wheels.trackM, 0.5f, 4)},
             {"mountHeightM", num(t.wheels.mountHeightM, -2, 2)},
             {"suspensionTravelM", num(t.wheels.suspensionTravelM, 0.02f, 1)},
             {"springNPerM", num(t.wheels.springNPerM, 1000, 1e6f)},
             {"damperNsPerM", num(t.wheels.damperNsPerM, 0, 1e5f)},
             {"antiRollNPerM", num(t.wheels.antiRollNPerM, 0, 1e6f)},
             {"grip", num(t.wheels.grip, 0.1f, 3)},
             {"lateralStiffness", num(t.wheels.lateralStiffness, 0.05f, 1)},
             {"rollingResistance", num(t.wheels.rollingResistance, 0, 0.2f)},
             {"handbrakeGrip", num(t.wheels.handbrakeGrip, 0, 1)},
             {"drive", [&](const json& v, const std::string& f) {
                const std::string s = v.is_string() ? v.get<std::string>() : "";
                // The match is exact, capitals included; a refused value leaves the default drive.
                if (s == "front")
                  t.wheels.drive = DriveWheels::Front;
                else if (s == "rear")
                  t.wheels.drive = DriveWheels::Rear;
                else if (s == "all")
                  t.wheels.drive = DriveWheels::All;
                else
                  r.Bad(f, "is not \"front\", \"rear\" or \"all\"");
              }}});

  r.Section(root, "brakes",
            {{"maxForceN", num(t.brakes.maxForceN, 0, 1e6f)},
             {"frontBias", num(t.brakes.frontBias, 0, 1)},
             {"handbrakeForceN", num(t.brakes.handbrakeForceN, 0, 1e6f)}});

  // SpeedSensitiveSteering divides by highSpeedKmh, and its rate limit needs a step that is not
  // negative, so both have lower limits above zero.
  r.Section(root, "steering",
            {{"maxAngleDeg", num(t.steering.maxAngleDeg, 1, 60)},
             {"highSpeedAngleDeg", num(t.steering.highSpeedAngleDeg, 0.5f, 60)},
             {"highSpeedKmh", num(t.steering.highSpeedKmh, 10, 500)},
             {"rateDegPerS", num(t.steering.rateDegPerS, 10, 2000)}});

  // Fields that only make sense together.
  if (t.gearbox.downshiftRpm >= t.gearbox.upshiftRpm || t.gearbox.upshiftRpm > t.engine.redlineRpm) {
    r.Bad("gearbox.upshiftRpm", "must lie above downshiftRpm and not above engine.redlineRpm");
    t.gearbox.upshiftRpm = defaults.gearbox.upshiftRpm;
    t.gearbox.downshiftRpm = defaults.gearbox.downshiftRpm;
    // Comes after upshiftRpm is restored, because it uses that value. The redline goes back too,
    // even if the file's own was in range, and ends no lower than the upshift point.
    t.engine.redlineRpm = std::max(defaults.engine.redlineRpm, t.gearbox.upshiftRpm);
  }
  // Must follow the block above, which may just have changed the redline. Only the idle speed is
  // reset here.
  if (t.engine.idleRpm >= t.engine.redlineRpm) {
    r.Bad("engine.idleRpm", "must lie below engine.redlineRpm");
    t.engine.idleRpm = defaults.engine.idleRpm;
  }
  if (t.wheels.frontAxleM <= t.wheels.rearAxleM) {
    r.Bad("wheels.frontAxleM", "must lie ahead of wheels.rearAxleM");
    // Both axles go back as a pair, since one from the file and one from the defaults could still
    // be in the wrong order.
    t.wheels.frontAxleM = defaults.wheels.frontAxleM;
    t.wheels.rearAxleM = defaults.wheels.rearAxleM;
  }
  return t;
}

VehicleTuning LoadVehicleTuning(const std::filesystem::path& file, Log& log, const VehicleTuning& defaults) {
  // Binary mode keeps the bytes as they are, so the size limit counts what is in the file.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    log.Warning(file.string() + ": cannot be read; using the built-in defaults");
    return defaults;
  }
  std::string text;
  // One byte more than the limit: a file that is too large then gives a text over the limit, which
  // ParseVehicleTuning refuses with a warning. Reading exactly the limit would cut it off
  // unnoticed.
  text.resize(kMaxTuningBytes + 1);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A shorter file ends the read early, which is the normal case; gcount gives the bytes that
  // arrived, and the unused rest is dropped.
  text.resize(static_cast<size_t>(in.gcount()));
  return ParseVehicleTuning(text, file.string(), log, defaults);
}

}  // namespace ks::vehicle

#pragma once
// The drive's milestones as one JSON object per line ("event" and "time" in game seconds plus
// the event's own fields), for scripts and tests that follow a run. Installed by the program
// when it is asked for a report; without it the drive reports nothing.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/scene/service.h"

namespace ks {

class Engine;

class DriveReport : public Service {
 public:
  using Sink = std::function<void(const std::string& line)>;
  DriveReport(Engine& engine, Sink sink) : engine_(engine), sink_(std::move(sink)) {}

  void Accepted();
  void Seated();
  void Destination(int distance);
  void Fare(int fare);
  void Delivered();
  void LevelComplete(int fare, int xp, int coins);
  void LevelFailed(std::string_view cause);
  void Fine(int coins, std::string_view reason);
  void Crash();
  void Xp(int change);
  // A mission or driving test laid out: "mission" or "test", and its number.
  void LevelStart(std::string_view mode, int level);
  void Checkpoint(int index);  // a driving test's checkpoint held, counted from 1

  // The report of this engine, or null.
  static DriveReport* Of(Engine& engine);

 private:
  void Write(std::string_view event, nlohmann::json fields);
  Engine& engine_;
  Sink sink_;
};

}  // namespace ks

#include "game/drive/drive_report.h"

#include <nlohmann/json.hpp>

#include "engine/scene/engine.h"

namespace ks {

DriveReport* DriveReport::Of(Engine& engine) { return engine.Get<DriveReport>(); }

void DriveReport::Write(std::string_view event, nlohmann::json line) {
  // Setting a string key on a JSON array or number throws, so a non-object is replaced by an empty
  // one.
  if (!line.is_object()) line = nlohmann::json::object();
  // Written after the event's own fields, so these two keys win.
  line["event"] = std::string(event);
  line["time"] = engine_.time().time;
  if (sink_) sink_(line.dump());
}

void DriveReport::Accepted() { Write("accepted", nlohmann::json::object()); }
void DriveReport::Seated() { Write("seated", nlohmann::json::object()); }
void DriveReport::Destination(int distance) { Write("destination", nlohmann::json({{"distance", distance}})); }
void DriveReport::Fare(int fare) { Write("fare", nlohmann::json({{"fare", fare}})); }
void DriveReport::Delivered() { Write("delivered", nlohmann::json::object()); }
void DriveReport::LevelComplete(int fare, int xp, int coins) {
  Write("levelComplete", nlohmann::json({{"fare", fare}, {"xp", xp}, {"coins", coins}}));
}
void DriveReport::LevelFailed(std::string_view cause) {
  Write("levelFailed", nlohmann::json({{"cause", std::string(cause)}}));
}
void DriveReport::Fine(int coins, std::string_view reason) {
  Write("fine", nlohmann::json({{"coins", coins}, {"reason", std::string(reason)}}));
}
void DriveReport::Crash() { Write("crash", nlohmann::json::object()); }
void DriveReport::Xp(int change) { Write("xp", nlohmann::json({{"change", change}})); }
void DriveReport::LevelStart(std::string_view mode, int level) {
  Write("levelStart", nlohmann::json({{"mode", std::string(mode)}, {"level", level}}));
}
void DriveReport::Checkpoint(int index) { Write("checkpoint", nlohmann::json({{"index", index}})); }

}  // namespace ks

#pragma once
// "CityDay" and "CityNight": the town with its own camera and loading canvas, and the
// LoadNextScene that adds the drive on top.
namespace ks {

class Engine;

void BuildCityDayOrNight(Engine& engine, bool night);

}  // namespace ks

#pragma once
// "CityDay" and "CityNight": the town with its own camera and loading canvas, and the
// LoadNextScene that adds the drive on top.
namespace ks {

class Engine;
struct CityLayout;

void BuildCityDayOrNight(Engine& engine, bool night);
// The town both city scenes are built from, generated once for the run.
const CityLayout& TownLayout();

}  // namespace ks

#pragma once
// What a player may need to play at all: subtitles for what passengers say, a palette that reads
// without telling red from green, and the other choices settings.json holds for the run.
#include "engine/core/math.h"
#include "engine/core/run_static.h"

namespace ks {

struct AccessibilitySettings {
  bool subtitles = true;            // audio.subtitles
  bool colourBlindPalette = false;  // display.colourBlindPalette
  bool reducedCameraShake = false;  // display.reducedCameraShake
  int uiScalePercent = 100;         // display.uiScale, 75..200
  bool holdToPress = false;         // game.holdToPress
  bool rumble = true;               // game.rumble
};

struct Accessibility {
  // Read from settings.json when a run starts.
  static inline RunStatic<AccessibilitySettings> current{AccessibilitySettings{}};
};

// The route's colour: the standard sky blue, or in the colour-blind palette (Okabe and Ito's) an
// orange that stands apart from the town's greens, reds and greys for every common kind of
// colour blindness.
inline constexpr Vec4 kStandardRouteColour{0.25f, 0.85f, 1.0f, 0.95f};
inline constexpr Vec4 kColourBlindRouteColour{0.9f, 0.62f, 0.0f, 0.95f};
// The route colour the run's settings ask for.
Vec4 RouteColour();

}  // namespace ks

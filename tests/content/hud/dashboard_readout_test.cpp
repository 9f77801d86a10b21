// The dashboard's speed and gear labels.
#include "content/hud/dashboard_readout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text.h"

namespace ks {
namespace {

// The two values either side of 47.5 show that the label rounds to the nearest whole number
// instead of cutting off: 47.4 gives 47 and 47.6 gives 48. In miles, 100 km/h is about 62.1 and
// reads 62, while 160.9 km/h is about 99.98 and reads 100.
TEST(DashboardReadout, SpeedReadsInTheChosenUnits) {
  struct Case {
    float kmh;
    bool metric;
    const char* label;
  };
  const Case cases[] = {
      {0.0f, true, "0"},      {47.4f, true, "47"},
      {47.6f, true, "48"},    {100.0f, false, "62"},
      {-12.0f, true, "12"},  // reversing shows its speed, not a minus
      {160.9f, false, "100"}, {std::numeric_limits<float>::quiet_NaN(), true, "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(DashboardReadout::SpeedLabel(c.kmh, c.metric), c.label) << c.kmh;
}

TEST(DashboardReadout, GearReadsReverseNeutralOrItsNumber) {
  EXPECT_EQ(DashboardReadout::GearLabel(-1, 5.0f), "R");
  // Gear 0 reads N even while moving at 20, whereas first gear needs some speed before its number
  // appears.
  EXPECT_EQ(DashboardReadout::GearLabel(0, 20.0f), "N");
  EXPECT_EQ(DashboardReadout::GearLabel(1, 0.0f), "N");  // standing in first
  EXPECT_EQ(DashboardReadout::GearLabel(1, 8.0f), "1");
  EXPECT_EQ(DashboardReadout::GearLabel(4, 70.0f), "4");
}

TEST(DashboardReadout, WithoutATaxiTheLabelsStayAsTheyAre) {
  Engine engine;
  GameObject& o = engine.CreateObject("Dashboard");
  auto& readout = o.AddComponent<DashboardReadout>();
  GameObject& label = engine.CreateObject("Speed", &o);
  Text& speed = label.AddComponent<Text>();
  speed.text = "0";
  readout.speedText = &speed;
  // No taxi is set, so both steps run the readout with nothing to measure.
  engine.Step(1.0 / 60);
  engine.Step(1.0 / 60);
  EXPECT_EQ(speed.text, "0");
}

}  // namespace
}  // namespace ks

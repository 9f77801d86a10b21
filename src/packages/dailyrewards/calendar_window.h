#pragma once
// The calendar's own window, as the package ships it: a dimmed backdrop, a card with a title,
// seven day tiles with their prize lines, a status line, Claim and Close. The game gives the
// prize lines and its card colour; the returned component is wired to all of it.
#include <array>
#include <string>

#include "engine/core/math.h"
#include "packages/dailyrewards/reward_calendar.h"

namespace ks {

class DailyRewards;
class Engine;
class GameObject;

struct CalendarWindowStyle {
  std::string title = "Daily prize";
  std::array<std::string, dailyrewards::kDays> prizeLines;
  Vec4 card{0.09f, 0.11f, 0.17f, 1.0f};
  Vec4 claim{0.16f, 0.64f, 0.32f, 1.0f};
  Vec4 close{0.3f, 0.34f, 0.43f, 1.0f};
  Vec2 size{1500.0f, 640.0f};  // canvas units
  Vec2 position{0.0f, 0.0f};   // the card's centre from the window's, canvas units, y up
};

// The window (hidden) goes under `parent`, a full-window object of a canvas; the component
// sits on `host`.
DailyRewards& BuildCalendarWindow(Engine& engine, GameObject& host, GameObject& parent,
                                  const CalendarWindowStyle& style);

}  // namespace ks

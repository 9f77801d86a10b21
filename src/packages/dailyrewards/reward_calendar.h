#pragma once
// The daily-reward calendar's rule, apart from its window: which of the seven days is due now,
// from the time and day of the last claim. A prize is due once the last claim's local date is
// before today's: the next day if the claim was yesterday, else day 1 again (after day 7, day 1).
// A clock set back before the last claim gives nothing until that date has passed.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ks::dailyrewards {

inline constexpr int kDays = 7;

using TimePoint = std::chrono::system_clock::time_point;

// Where "now" comes from, and the local time's offset from UTC at a moment (time zones).
struct Clock {
  std::function<TimePoint()> now;
  std::function<std::chrono::seconds(TimePoint)> utcOffset;
  // The system clock in the machine's time zone.
  static Clock System();
};

// "2024-05-01T09:30:00Z" and back; anything else (or a year outside 1970–2200) does not parse.
std::optional<TimePoint> ParseIsoUtc(std::string_view text);
std::string FormatIsoUtc(TimePoint t);

struct DayDue {
  bool due = false;
  int day = 1;                       // the day a claim now would pay (1–7) when due
  std::chrono::seconds timeLeft{0};  // until the next prize, when none is due
  bool damaged = false;              // the stored keys made no sense; day 1 is offered
};

// `lastRewardTime` empty: never claimed. `lastReward` is the day last claimed (0–7).
DayDue Evaluate(std::string_view lastRewardTime, int lastReward, const Clock& clock);

}  // namespace ks::dailyrewards

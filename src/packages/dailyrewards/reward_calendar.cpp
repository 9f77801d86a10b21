#include "packages/dailyrewards/reward_calendar.h"

#include <cstdio>
#include <ctime>

namespace ks::dailyrewards {

namespace {

using std::chrono::days;
using std::chrono::seconds;

// Days since 1970-01-01 of the local date at `t`.
long LocalDay(TimePoint t, const Clock& clock) {
  const auto local = std::chrono::time_point_cast<seconds>(t) + clock.utcOffset(t);
  return static_cast<long>(std::chrono::floor<days>(local.time_since_epoch()).count());
}

}  // namespace

Clock Clock::System() {
  return {[] { return std::chrono::system_clock::now(); },
          [](TimePoint t) {
            const std::time_t s = std::chrono::system_clock::to_time_t(t);
            std::tm tm{};
            localtime_r(&s, &tm);
            return seconds(tm.tm_gmtoff);
          }};
}

std::optional<TimePoint> ParseIsoUtc(std::string_view text) {
  if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':' ||
      text[19] != 'Z')
    return std::nullopt;
  auto number = [&](size_t at, size_t n, int& out) {
    out = 0;
    for (size_t i = at; i < at + n; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      out = out * 10 + (text[i] - '0');
    }
    return true;
  };
  int y, mo, d, h, mi, s;
  if (!number(0, 4, y) || !number(5, 2, mo) || !number(8, 2, d) || !number(11, 2, h) || !number(14, 2, mi) ||
      !number(17, 2, s))
    return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year(y), std::chrono::month(static_cast<unsigned>(mo)),
                                         std::chrono::day(static_cast<unsigned>(d))};
  // Years the clock's nanoseconds can hold; a time stored far off would overflow them.
  if (!date.ok() || y < 1970 || y > 2200 || h > 23 || mi > 59 || s > 59) return std::nullopt;
  return std::chrono::sys_days(date) + std::chrono::hours(h) + std::chrono::minutes(mi) + seconds(s);
}

std::string FormatIsoUtc(TimePoint t) {
  const auto whole = std::chrono::floor<seconds>(t);
  const auto day = std::chrono::floor<days>(whole);
  const std::chrono::year_month_day date{day};
  const std::chrono::hh_mm_ss time{whole - day};
  char out[32];
  std::snprintf(out, sizeof out, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return out;
}

DayDue Evaluate(std::string_view lastRewardTime, int lastReward, const Clock& clock) {
  DayDue out;
  if (lastRewardTime.empty()) {
    out.due = true;
    return out;
  }
  const std::optional<TimePoint> last = ParseIsoUtc(lastRewardTime);
  if (!last || lastReward < 0 || lastReward > kDays) {
    out.due = true;
    out.damaged = true;
    return out;
  }
  const TimePoint now = clock.now();
  const long today = LocalDay(now, clock);
  const long claimed = LocalDay(*last, clock);
  if (claimed < today) {
    out.due = true;
    out.day = claimed == today - 1 && lastReward < kDays ? lastReward + 1 : 1;
    return out;
  }
  // Not due: the next prize comes at the local midnight after the claim's date.
  const auto localNow = std::chrono::time_point_cast<seconds>(now) + clock.utcOffset(now);
  const auto nextMidnight = std::chrono::sys_days(days(claimed + 1));
  out.timeLeft = std::chrono::duration_cast<seconds>(nextMidnight - localNow);
  return out;
}

}  // namespace ks::dailyrewards

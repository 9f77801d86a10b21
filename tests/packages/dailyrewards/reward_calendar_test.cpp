// The calendar on a clock the test sets: which day is due, and what a claim stores.
#include "packages/dailyrewards/reward_calendar.h"

#include <gtest/gtest.h>

#include "packages/dailyrewards/daily_rewards.h"
#include "support/game_services.h"

namespace ks::dailyrewards {
namespace {

using std::chrono::hours;
using std::chrono::seconds;

TimePoint At(const char* iso) { return *ParseIsoUtc(iso); }

// A clock at `now` in a time zone `offset` hours east of UTC.
Clock FixedClock(const TimePoint* now, int offset) {
  return {[now] { return *now; }, [offset](TimePoint) { return seconds(hours(offset)); }};
}

TEST(RewardCalendar, IsoTimesReadAndWriteBackAndNothingElseParses) {
  EXPECT_EQ(FormatIsoUtc(At("2024-05-01T09:30:00Z")), "2024-05-01T09:30:00Z");
  for (const char* bad :
       {"", "2024-05-01 09:30:00Z", "2024-02-30T09:30:00Z", "2024-05-01T24:00:00Z", "2024-05-01T09:30:00",
        "2024-05-01T09:30:00+01:00", "yesterday, roughly", "2999-01-01T00:00:00Z", "1969-12-31T23:59:59Z"})
    EXPECT_FALSE(ParseIsoUtc(bad).has_value()) << bad;
}

TEST(RewardCalendar, DueDaysFollowTheLastClaimsLocalDate) {
  struct Case {
    const char* what;
    const char* last;  // "" never claimed
    int lastReward;
    const char* now;
    int offset;  // hours east of UTC
    bool due;
    int day;
    bool damaged;
  };
  const Case cases[] = {
      {"never claimed", "", 0, "2024-05-01T09:00:00Z", 0, true, 1, false},
      {"same day", "2024-05-01T09:30:00Z", 3, "2024-05-01T23:00:00Z", 0, false, 1, false},
      {"next day", "2024-05-01T09:30:00Z", 3, "2024-05-02T00:10:00Z", 0, true, 4, false},
      {"next day after day 0", "2024-05-01T09:30:00Z", 0, "2024-05-02T08:00:00Z", 0, true, 1, false},
      {"a day missed", "2024-05-01T09:30:00Z", 3, "2024-05-03T12:00:00Z", 0, true, 1, false},
      {"after day 7", "2024-05-01T09:30:00Z", 7, "2024-05-02T12:00:00Z", 0, true, 1, false},
      {"clock set back", "2024-05-05T09:30:00Z", 2, "2024-05-01T12:00:00Z", 0, false, 1, false},
      // 23:30 UTC is already the 2nd two hours east: the claim's local date is the 2nd, so a
      // claim at 09:00 UTC on the 2nd is the same local day.
      {"local date, not UTC", "2024-05-01T23:30:00Z", 1, "2024-05-02T09:00:00Z", 2, false, 1, false},
      {"local date the day after", "2024-05-01T21:30:00Z", 1, "2024-05-02T09:00:00Z", 2, true, 2, false},
      {"unparsable time", "last tuesday", 3, "2024-05-02T09:00:00Z", 0, true, 1, true},
      {"day past 7", "2024-05-01T09:30:00Z", 8, "2024-05-02T09:00:00Z", 0, true, 1, true},
      {"negative day", "2024-05-01T09:30:00Z", -1, "2024-05-02T09:00:00Z", 0, true, 1, true},
  };
  for (const Case& c : cases) {
    const TimePoint now = At(c.now);
    const DayDue d = Evaluate(c.last, c.lastReward, FixedClock(&now, c.offset));
    EXPECT_EQ(d.due, c.due) << c.what;
    if (c.due) {
      EXPECT_EQ(d.day, c.day) << c.what;
    }
    EXPECT_EQ(d.damaged, c.damaged) << c.what;
  }
}

TEST(RewardCalendar, WhenNothingIsDueTheTimeLeftRunsToTheNextLocalMidnight) {
  const TimePoint now = At("2024-05-01T22:00:00Z");
  EXPECT_EQ(Evaluate("2024-05-01T09:30:00Z", 2, FixedClock(&now, 0)).timeLeft, seconds(hours(2)));
  EXPECT_EQ(Evaluate("2024-05-01T09:30:00Z", 2, FixedClock(&now, 1)).timeLeft, seconds(hours(1)));
}

struct CalendarFixture : ::testing::Test {
  Engine e;
  Preferences& prefs = test::InstallPrefs(e);
  TimePoint now = At("2024-05-01T09:30:00Z");
  std::vector<int> claimed;

  DailyRewards& Make() {
    GameObject& o = e.CreateObject("Calendar");
    DailyRewards& r = o.AddComponent<DailyRewards>();
    r.clock = FixedClock(&now, 0);
    r.window = &e.CreateObject("Window");
    r.window->SetActive(false);
    r.onClaimPrize.AddListener([this](int day) { claimed.push_back(day); });
    e.RunFrames(1);
    return r;
  }
};

TEST_F(CalendarFixture, AClaimStoresTheTimeAndDayPaysOnceAndLeavesTimedRewardsOff) {
  DailyRewards& r = Make();
  EXPECT_TRUE(r.window->activeSelf());  // due: it pops up
  r.Claim();
  r.Claim();  // nothing is due any more
  EXPECT_EQ(claimed, std::vector<int>{1});
  EXPECT_EQ(prefs.GetString(keys::LastRewardTime), "2024-05-01T09:30:00Z");
  EXPECT_EQ(prefs.GetInt(keys::LastReward), 1);
  now = At("2024-05-02T07:00:00Z");
  r.Claim();
  EXPECT_EQ(claimed, (std::vector<int>{1, 2}));
  EXPECT_FALSE(prefs.HasKey(keys::TimedRewardsTime));
}

TEST_F(CalendarFixture, NothingDueKeepsTheWindowClosedAndDamagedKeysAreLoggedOnce) {
  prefs.SetString(keys::LastRewardTime, "2024-05-01T06:00:00Z");
  prefs.SetInt(keys::LastReward, 4);
  DailyRewards& r = Make();
  EXPECT_FALSE(r.window->activeSelf());
  EXPECT_FALSE(r.state().due);

  prefs.SetInt(keys::LastRewardTime, 12);  // of the wrong type: reads as never claimed
  r.Refresh();
  EXPECT_TRUE(r.state().due);
  EXPECT_EQ(r.state().day, 1);
  EXPECT_FALSE(r.state().damaged);

  prefs.SetString(keys::LastRewardTime, "garbage");
  r.Refresh();
  r.Refresh();
  EXPECT_TRUE(r.state().damaged);
  EXPECT_EQ(r.state().day, 1);
  int lines = 0;
  for (const LogEntry& l : e.log().entries()) lines += l.text.find("DailyRewards") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace ks::dailyrewards

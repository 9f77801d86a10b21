/*
 * Checks the analytics log by reading back the file it writes, one JSON object per line. Named
 * events are held in a buffer until Flush, a progression call or the end of the engine sends them,
 * while progression calls write at once and take the buffered events out ahead of themselves. The
 * tests compare the lines with the order of the calls, and also cover a path that cannot be
 * written, text that is not valid UTF-8 and an install without a path.
 */
#include "packages/analytics/analytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/scene/engine.h"
#include "support/temp_dir.h"

namespace ks {
namespace {

using nlohmann::json;

// A file that does not exist gives an empty list, which is how a test sees that nothing has been
// written yet.
std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Every line must parse on its own; a torn or merged line fails here.
std::vector<json> Objects(const std::filesystem::path& file) {
  std::vector<json> out;
  for (const std::string& line : Lines(file)) {
    // With exceptions off, a bad line comes back as a discarded value that is not an object. The
    // check then reports the line's text and the remaining lines are still read.
    json j = json::parse(line, nullptr, /*allow_exceptions=*/false);
    EXPECT_TRUE(j.is_object()) << line;
    out.push_back(j);
  }
  return out;
}

int WarningsAbout(const Log& log, std::string_view fragment) {
  int n = 0;
  for (const LogEntry& e : log.entries())
    if (e.text.find(fragment) != std::string::npos) ++n;
  return n;
}

// Members are destroyed in reverse order, so the engine, which may still flush on its way out,
// goes before the temporary folder does.
struct AnalyticsFixture : ::testing::Test {
  test::TempDir dir;
  std::filesystem::path file = dir / kAnalyticsFileName;
  Engine engine;
  Analytics& analytics = InstallAnalytics(engine, file);
};

TEST_F(AnalyticsFixture, WritesOneJsonObjectPerLineInCallOrder) {
  analytics.ProgressionStart("Mode CareerMode", "Environment CityDay");
  std::map<std::string, int> param{{"CustomerPick", 3}};  // the drive's own parameter map
  analytics.ReportEvent("LevelComp", param);
  analytics.ReportEvent("Purchase", {{"price", 2.5}, {"vehicle", "Estate"}, {"owned", true}, {"index", 4}});
  analytics.ReportEvent("MenuOpened");
  analytics.Flush();
  // Needs no Flush of its own. With the start and the three named events it makes the five lines
  // expected below.
  analytics.ProgressionComplete("Mode CareerMode", "Environment CityDay");

  const std::vector<json> lines = Objects(file);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], json::parse(R"({"kind":"progressionStart","texts":["Mode CareerMode","Environment CityDay"]})"));
  EXPECT_EQ(lines[1], json::parse(R"({"kind":"event","name":"LevelComp","params":{"CustomerPick":3}})"));
  // Checked separately because the JSON library treats 3 and 3.0 as equal, so the comparison above
  // would not notice an integer written as a float.
  EXPECT_TRUE(lines[1]["params"]["CustomerPick"].is_number_integer());
  EXPECT_EQ(lines[2]["name"], "Purchase");
  EXPECT_EQ(lines[2]["params"]["price"], 2.5);
  // A string literal stays text; it must not collapse into the bool alternative.
  EXPECT_EQ(lines[2]["params"]["vehicle"], "Estate");
  EXPECT_EQ(lines[2]["params"]["owned"], true);
  EXPECT_TRUE(lines[2]["params"]["index"].is_number_integer());
  EXPECT_EQ(lines[3], json::parse(R"({"kind":"event","name":"MenuOpened","params":{}})"));
  EXPECT_EQ(lines[4]["kind"], "progressionComplete");
}

TEST_F(AnalyticsFixture, NamedEventsWaitForFlushWhileProgressionGoesOutAtOnce) {
  analytics.ReportEvent("LevelComp", {{"CustomerPick", 1}});
  // Half a second of frames must not send the event: passing time alone does not flush it.
  engine.RunFrames(30);
  EXPECT_TRUE(Lines(file).empty());
  EXPECT_EQ(analytics.pendingEvents(), 1u);

  analytics.Flush();
  ASSERT_EQ(Lines(file).size(), 1u);

  analytics.ReportEvent("Later");
  // Sends the waiting "Later" event before its own line, so together with the line flushed earlier
  // the file holds three.
  analytics.ProgressionStart("Mode CareerMode", "Environment CityNight");
  // The file keeps the order of the calls: the named event reported first comes first.
  const std::vector<json> lines = Objects(file);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1]["name"], "Later");
  EXPECT_EQ(lines[2]["kind"], "progressionStart");
  EXPECT_EQ(analytics.pendingEvents(), 0u);
}

TEST_F(AnalyticsFixture, ShutdownSendsWhatIsStillBuffered) {
  analytics.ReportEvent("QuitDuringDrive", {{"seconds", 12}});
  // No Flush comes before this; shutting down has to empty the buffer by itself.
  engine.Shutdown();
  const std::vector<json> lines = Objects(file);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["name"], "QuitDuringDrive");
}

TEST(Analytics, AnEngineGoingAwayWithoutShutdownStillFlushesAndRunsAppend) {
  test::TempDir dir;
  const auto file = dir / kAnalyticsFileName;
  for (const char* name : {"FirstRun", "SecondRun"}) {
    // Each round destroys its engine at the closing brace, without Shutdown. The second one opens
    // the same path and must add to it, since truncating would lose "FirstRun".
    Engine engine;
    InstallAnalytics(engine, file).ReportEvent(name);
  }
  const std::vector<json> lines = Objects(file);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["name"], "FirstRun");
  EXPECT_EQ(lines[1]["name"], "SecondRun");
}

TEST(Analytics, AnUnwritableFileLogsOneLineAndTheGameGoesOn) {
  test::TempDir dir;
  { std::ofstream(dir / "not-a-folder") << "x"; }
  // The path leads through a regular file, so neither the folder nor the log file inside it can be
  // created.
  const auto file = dir / "not-a-folder" / kAnalyticsFileName;
  Engine engine;
  Analytics& analytics = InstallAnalytics(engine, file);
  // Each round gives the log a reason to write twice, at the progression call and at Flush, yet
  // the warning may appear just once over all three. The two frames per round add up to the 6
  // checked at the end.
  for (int i = 0; i < 3; ++i) {
    analytics.ProgressionStart("Mode CareerMode", "Environment CityDay");
    analytics.ReportEvent("LevelComp", {{"CustomerPick", i}});
    analytics.Flush();
    engine.RunFrames(2);
  }
  engine.Shutdown();
  EXPECT_EQ(WarningsAbout(engine.log(), "Analytics events cannot be written"), 1);
  EXPECT_EQ(engine.time().frameCount, 6);
}

TEST(Analytics, ABrokenTextKeepsItsLine) {
  test::TempDir dir;
  const auto file = dir / kAnalyticsFileName;
  Engine engine;
  Analytics& analytics = InstallAnalytics(engine, file);
  // The bytes ff and fe cannot occur in UTF-8, and the JSON library's strict output throws on
  // them. The writer has to put something valid in their place; the test asks only that the value
  // is still a string.
  analytics.ReportEvent("Rename", {{"plate", std::string("K\xff\xfeRB")}});
  analytics.Flush();
  const std::vector<json> lines = Objects(file);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0]["params"]["plate"].is_string());
  EXPECT_EQ(WarningsAbout(engine.log(), "Analytics"), 0);
}

TEST(Analytics, WithoutAFileNothingIsWrittenAndInstallingTwiceKeepsTheFirst) {
  test::TempDir dir;
  Engine engine;
  // An empty path turns writing off, but the calls stay valid and the buffer is still emptied.
  Analytics& first = InstallAnalytics(engine, {});
  // The second call returns the existing object and ignores its own path, as the empty folder
  // below confirms.
  EXPECT_EQ(&InstallAnalytics(engine, dir / kAnalyticsFileName), &first);
  first.ProgressionStart("Mode CareerMode", "Environment CityDay");
  first.ReportEvent("LevelComp");
  first.Flush();
  engine.Shutdown();
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  EXPECT_EQ(first.pendingEvents(), 0u);
}

}  // namespace
}  // namespace ks

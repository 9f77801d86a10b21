#include "engine/core/log.h"

#include <gtest/gtest.h>

namespace ks {
namespace {

// Headless runs echo only warnings and errors; every line is still kept for the tests.
TEST(LogEcho, EchoesFromTheChosenLevelUpAndKeepsEveryLine) {
  struct Case {
    bool echo;
    LogLevel from;
    const char* expected;
  };
  const Case cases[] = {
      {false, LogLevel::Info, ""},
      {true, LogLevel::Info, "info line\nwarning: warning line\nerror: error line\n"},
      {true, LogLevel::Warning, "warning: warning line\nerror: error line\n"},
      {true, LogLevel::Error, "error: error line\n"},
  };
  for (const Case& c : cases) {
    Log log;
    log.SetEcho(c.echo, c.from);
    testing::internal::CaptureStderr();
    log.Info("info line");
    log.Warning("warning line");
    log.Error("error line");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.expected);
    EXPECT_EQ(log.entries().size(), 3u);
  }
}

}  // namespace
}  // namespace ks

#include "app/refused_start.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ks {
namespace {

struct BoxCase {
  const char* what;
  bool heldElsewhere, headless, stderrIsTerminal;
  const char* shown;  // nullptr: no box
};

TEST(RefusedStartTest, ABoxOnlyWhereNobodyReadsStandardError) {
  const BoxCase cases[] = {
      {"from the menu, another game running", true, false, false, kAlreadyRunningText},
      {"from the menu, the lock cannot be taken", false, false, false, "cannot open the lock file x: denied"},
      {"from a terminal", true, false, true, nullptr},
      {"headless, even with nobody reading", true, true, false, nullptr},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> boxes;
    const bool shown = TellRefusedStart({"cannot open the lock file x: denied", c.heldElsewhere}, c.headless,
                                        c.stderrIsTerminal, [&](const std::string& title, const std::string& text) {
                                          EXPECT_EQ(title, "Kerbside");
                                          boxes.push_back(text);
                                        });
    EXPECT_EQ(shown, c.shown != nullptr);
    if (c.shown) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0], c.shown);
    } else {
      EXPECT_TRUE(boxes.empty());
    }
  }
}

}  // namespace
}  // namespace ks

// Down and up edges are seen for exactly one frame, whatever happens between frames.
#include <gtest/gtest.h>

#include <vector>

#include "input_fixture.h"

namespace ks::test {
namespace {

struct Seen {
  bool held, down, up;
  bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& s, std::ostream* os) {
  *os << "{held " << s.held << ", down " << s.down << ", up " << s.up << "}";
}

struct EdgeCase {
  const char* name;
  // Before each frame: the key's state changes injected, in order.
  std::vector<std::vector<bool>> changes;
  std::vector<Seen> expected;
};
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class InputKeyEdges : public InputTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(InputKeyEdges, FollowTheFrameBoundary) {
  const EdgeCase& c = GetParam();
  ASSERT_EQ(c.changes.size(), c.expected.size());
  for (size_t f = 0; f < c.changes.size(); ++f) {
    for (bool down : c.changes[f]) input_.InjectKey(Key::H, down);
    Frame();
    const Seen seen{input_.GetKey(Key::H), input_.GetKeyDown(Key::H), input_.GetKeyUp(Key::H)};
    EXPECT_EQ(seen, c.expected[f]) << "frame " << f;
    // The named button bound to the key sees the same edges.
    const Seen named{input_.GetButton("Horn"), input_.GetButtonDown("Horn"), input_.GetButtonUp("Horn")};
    EXPECT_EQ(named, c.expected[f]) << "Horn, frame " << f;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputKeyEdges,
    ::testing::Values(EdgeCase{"PressHoldRelease",
                               {{true}, {}, {}, {false}, {}},
                               {{true, true, false},
                                {true, false, false},
                                {true, false, false},
                                {false, false, true},
                                {false, false, false}}},
                      // A tap between two frames is not lost: down and held for one frame, up the next.
                      EdgeCase{"TapBetweenFrames",
                               {{true, false}, {}, {}},
                               {{true, true, false}, {false, false, true}, {false, false, false}}},
                      // Repeated presses without a release are one press.
                      EdgeCase{"RepeatedDown",
                               {{true, true}, {true}, {false}},
                               {{true, true, false}, {true, false, false}, {false, false, true}}},
                      // Let go and pressed again before the next frame: still held, no edges.
                      EdgeCase{"ReleaseAndPressAgain",
                               {{true}, {false, true}, {}},
                               {{true, true, false}, {true, false, false}, {true, false, false}}},
                      EdgeCase{"ReleaseWithoutPress", {{false}, {}}, {{false, false, false}, {false, false, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, InjectionDuringAFrameShowsFromTheNextFrame) {
  Frame();
  input_.InjectKey(Key::H, true);
  input_.SetVirtualAxis("Horizontal", 0.7f);
  EXPECT_FALSE(input_.GetKey(Key::H));
  EXPECT_FALSE(input_.GetButton("Horn"));
  EXPECT_FLOAT_EQ(input_.GetAxisRaw("Horizontal"), 0.0f);
  Frame();
  EXPECT_TRUE(input_.GetKeyDown(Key::H));
  EXPECT_FLOAT_EQ(input_.GetAxisRaw("Horizontal"), 0.7f);
}

TEST_F(InputTest, TwoSourcesOfOneButtonGiveOneDownAndOneUp) {
  input_.InjectPadConnected(3, "Pad");
  input_.InjectKey(Key::H, true);
  Frame();
  EXPECT_TRUE(input_.GetButtonDown("Horn"));
  input_.InjectPadButton(3, PadButton::Y, true);  // the pad joins while the key is held
  Frame();
  EXPECT_FALSE(input_.GetButtonDown("Horn"));
  input_.InjectKey(Key::H, false);  // the key lets go while the pad still holds
  Frame();
  EXPECT_TRUE(input_.GetButton("Horn"));
  EXPECT_FALSE(input_.GetButtonUp("Horn"));
  input_.InjectPadButton(3, PadButton::Y, false);
  Frame();
  EXPECT_TRUE(input_.GetButtonUp("Horn"));
  EXPECT_FALSE(input_.GetButton("Horn"));
}

TEST_F(InputTest, VirtualButtonsHaveTheSameEdges) {
  input_.PressVirtualButton("Horn");  // an on-screen button tapped
  Frame();
  EXPECT_TRUE(input_.GetButtonDown("Horn"));
  Frame();
  EXPECT_TRUE(input_.GetButtonUp("Horn"));
  EXPECT_FALSE(input_.GetButton("Horn"));

  // A name no control carries works on its own.
  input_.SetVirtualButton("Boost", true);
  Frame();
  EXPECT_TRUE(input_.GetButtonDown("Boost"));
  Frame();
  EXPECT_TRUE(input_.GetButton("Boost"));
  EXPECT_FALSE(input_.GetButtonDown("Boost"));
  input_.ClearVirtualInput();
  Frame();
  EXPECT_TRUE(input_.GetButtonUp("Boost"));
  EXPECT_EQ(LogLines("no axis or button named"), 0);
}

TEST_F(InputTest, PadPulledOutWhileHeldReleasesItsButtonsAndAxes) {
  input_.InjectPadConnected(5, "Pad");
  input_.InjectPadButton(5, PadButton::A, true);
  input_.InjectPadAxis(5, PadAxis::RightTrigger, 1.0f);
  Frame();
  ASSERT_TRUE(input_.GetButton("Submit"));
  ASSERT_FLOAT_EQ(input_.GetAxisRaw("Vertical"), 1.0f);
  input_.InjectPadDisconnected(5);
  Frame();
  EXPECT_TRUE(input_.GetButtonUp("Submit"));
  EXPECT_TRUE(input_.GetPadButtonUp(PadButton::A));
  EXPECT_FLOAT_EQ(input_.GetAxisRaw("Vertical"), 0.0f);
  EXPECT_TRUE(input_.gamepads().empty());
}

}  // namespace
}  // namespace ks::test

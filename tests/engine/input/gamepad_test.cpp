// Real hot-plugging through SDL's game-controller API, with SDL's virtual joysticks standing in
// for pads (they need no display and no device).
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "input_fixture.h"
#include "support/temp_dir.h"

namespace ks::test {
namespace {

Input::Options SdlOptions(const std::filesystem::path& configDir) {
  Input::Options o;
  o.useSdl = true;
  o.configDir = configDir;
  return o;
}

// SDL comes up before the service and goes down after it, as in the desktop loop.
class SdlUp {
 public:
  SdlUp() {
    SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");  // only our virtual pads, never the machine's
    ok_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  }
  ~SdlUp() {
    if (ok_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_Quit();
  }
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
};

class InputGamepadTest : public ::testing::Test {
 protected:
  InputGamepadTest() : input_(engine_.Install(std::make_unique<Input>(engine_, SdlOptions(config_.path())))) {}
  void SetUp() override {
    if (!sdl_.ok()) GTEST_SKIP() << "SDL's game-controller system does not start here: " << SDL_GetError();
  }
  // The desktop loop's part: hand every pending SDL event to the service, then run a frame.
  void Pump() {
    SDL_JoystickUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) input_.HandlePlatformEvent(e);
    engine_.Step(kFrame);
  }
  int AttachPad() {
    return SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                     SDL_CONTROLLER_BUTTON_MAX, 0);
  }
  SDL_Joystick* Joystick(int id) { return SDL_JoystickFromInstanceID(id); }

  TempDir config_;
  SdlUp sdl_;
  Engine engine_;
  Input& input_;
};

TEST_F(InputGamepadTest, PadsConnectDriveAndDisconnect) {
  std::vector<std::string> connected, disconnected;
  auto onConnect = input_.padConnected.Subscribe([&](const GamepadInfo& p) { connected.push_back(p.name); });
  auto onDisconnect = input_.padDisconnected.Subscribe([&](const GamepadInfo& p) { disconnected.push_back(p.name); });
  Pump();
  const size_t before = input_.gamepads().size();  // a real pad on this machine may be there too
  connected.clear();

  const int index = AttachPad();
  ASSERT_GE(index, 0) << SDL_GetError();
  const int id = SDL_JoystickGetDeviceInstanceID(index);
  Pump();
  ASSERT_EQ(input_.gamepads().size(), before + 1);
  EXPECT_EQ(connected, std::vector<std::string>{SDL_JoystickNameForIndex(index)});
  SDL_Joystick* stick = Joystick(id);
  ASSERT_NE(stick, nullptr);

  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
  Pump();
  EXPECT_FLOAT_EQ(input_.GetAxisRaw("Horizontal"), 1.0f);
  EXPECT_FLOAT_EQ(input_.GetAxisRaw("Vertical"), 1.0f);
  EXPECT_TRUE(input_.GetButtonDown("Submit"));
  EXPECT_TRUE(input_.anyKeyDown());

  // Unplugged while steering and holding A: everything lets go.
  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
  Pump();
  EXPECT_EQ(input_.gamepads().size(), before);
  EXPECT_EQ(disconnected.size(), 1u);
  EXPECT_TRUE(input_.GetButtonUp("Submit"));
  EXPECT_FLOAT_EQ(input_.GetAxisRaw("Horizontal"), 0.0f);
  EXPECT_FLOAT_EQ(input_.GetAxisRaw("Vertical"), 0.0f);

  // Plugged in again: a new pad, and it works.
  const int again = AttachPad();
  ASSERT_GE(again, 0) << SDL_GetError();
  const int newId = SDL_JoystickGetDeviceInstanceID(again);
  Pump();
  EXPECT_EQ(input_.gamepads().size(), before + 1);
  EXPECT_EQ(connected.size(), 2u);
  SDL_JoystickSetVirtualButton(Joystick(newId), SDL_CONTROLLER_BUTTON_Y, 1);
  Pump();
  EXPECT_TRUE(input_.GetButtonDown("Horn"));
  SDL_JoystickDetachVirtual(again);
}

TEST_F(InputGamepadTest, ExtraMappingsFileInTheConfigDirIsRead) {
  // A pad SDL's own database does not know, described the way the community file does.
  const char* guid = "03000000aaaa0000bbbb000000000000";
  std::ofstream(config_ / Input::kMappingsFileName)
      << "# a player's own pads\n"
      << guid << ",Kerbside Test Pad,a:b0,b:b1,leftx:a0,lefty:a1,platform:Linux,\n";
  EXPECT_EQ(SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid)), nullptr);
  Pump();
  char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid));
  ASSERT_NE(mapping, nullptr);
  EXPECT_NE(std::string(mapping).find("Kerbside Test Pad"), std::string::npos);
  SDL_free(mapping);
  int lines = 0;
  for (const auto& e : engine_.log().entries()) lines += e.text.find("Gamepad mappings: 1 read from") == 0;
  EXPECT_EQ(lines, 1);
}

// The pad's family comes from the controller type SDL reads off its vendor and product, and the
// prompts follow the pad that was pressed last.
TEST_F(InputGamepadTest, EachPadKnowsItsFamilyAndPromptsFollowThePadInUse) {
  struct FamilyCase {
    const char* what;
    Uint16 vendor, product;
    PadFamily family;
    std::string_view south, north, rightShoulder;
  };
  const FamilyCase cases[] = {
      {"Xbox 360", 0x045e, 0x028e, PadFamily::Xbox, "A", "Y", "RB"},
      {"DualShock 4", 0x054c, 0x05c4, PadFamily::PlayStation, "\u2715", "\u25B3", "R1"},
      {"Switch Pro", 0x057e, 0x2009, PadFamily::Nintendo, "A", "Y", "R"},
      {"unknown maker", 0x1234, 0x5678, PadFamily::Generic, "1", "4", "R"},
  };
  Pump();
  for (const FamilyCase& c : cases) {
    SCOPED_TRACE(c.what);
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.vendor_id = c.vendor;
    desc.product_id = c.product;
    desc.name = c.what;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    const int id = SDL_JoystickGetDeviceInstanceID(index);
    Pump();
    const auto& pads = input_.gamepads();
    auto pad = std::find_if(pads.begin(), pads.end(), [&](const GamepadInfo& p) { return p.id == id; });
    ASSERT_NE(pad, pads.end());
    EXPECT_EQ(pad->family, c.family);
    EXPECT_EQ(PadButtonPrompt(pad->family, PadButton::A), c.south);
    EXPECT_EQ(PadButtonPrompt(pad->family, PadButton::Y), c.north);
    EXPECT_EQ(PadButtonPrompt(pad->family, PadButton::RightShoulder), c.rightShoulder);

    SDL_JoystickSetVirtualButton(Joystick(id), SDL_CONTROLLER_BUTTON_A, 1);
    Pump();
    EXPECT_EQ(input_.padFamilyInUse(), c.family);
    SDL_JoystickSetVirtualButton(Joystick(id), SDL_CONTROLLER_BUTTON_A, 0);
    Pump();
  }
}

}  // namespace
}  // namespace ks::test

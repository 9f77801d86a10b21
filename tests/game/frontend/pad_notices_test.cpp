#include "game/frontend/pad_notices.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/install_input.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "packages/toast/toast.h"

namespace ks {
namespace {

TEST(PadNoticesTest, PluggingAPadInOrOutIsToastedWithItsName) {
  Engine e;
  Input& input = InstallInput(e, /*headless=*/true);
  InstallUi(e);
  GameObject& canvas = e.CreateObject("Canvas");
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>();
  toast::Toast& toast = toast::Toast::Build(e, canvas);
  canvas.AddComponent<PadNotices>().toast = &toast;
  e.RunFrames(1);

  input.InjectPadConnected(3, "Arcade pad");
  EXPECT_EQ(toast.current(), "Pad connected: Arcade pad");
  input.InjectPadDisconnected(3);
  EXPECT_EQ(toast.current(), "Pad disconnected: Arcade pad");
}

}  // namespace
}  // namespace ks

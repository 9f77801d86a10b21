#include "app/desktop_notices.h"

#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/frontend/pad_notices.h"
#include "packages/toast/toast.h"

namespace ks {

namespace {
constexpr int kAboveEveryScene = 1000;
}

DesktopNotices BuildDesktopNotices(Engine& engine) {
  GameObject& canvas = engine.CreateObject("DesktopNotices");
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>().sortingOrder = kAboveEveryScene;
  canvas.AddComponent<CanvasScaler>().matchWidthOrHeight = 0.5f;
  engine.DontDestroyOnLoad(canvas);
  DesktopNotices notices;
  // Near the top, clear of the drive's own toast and its dashboard.
  notices.toast = &toast::Toast::Build(engine, canvas, 980.0f, 30.0f);
  canvas.AddComponent<PadNotices>().toast = notices.toast;
  return notices;
}

}  // namespace ks

#include "content/scenes/menu_ui.h"

#include "engine/scene/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace ks {

namespace {

GameObject& MakeCanvas(Engine& engine, const char* name, int sortingOrder) {
  GameObject& o = engine.CreateObject(name);
  o.AddComponent<RectTransform>();
  o.AddComponent<Canvas>().sortingOrder = sortingOrder;
  o.AddComponent<CanvasScaler>().matchWidthOrHeight = 0.5f;
  return o;
}

}  // namespace

MenuUi BuildMenuUi(Engine& engine, const std::string& vehicleName) {
  MenuUi ui;
  GameObject& canvas = MakeCanvas(engine, "MainMenuCanvas", 0);
  ui.canvasObject = &canvas;
  ui.canvas = canvas.GetComponent<Canvas>();
  // Dialogs sit on a canvas of their own, so the keys and the pad stay inside the one in front.
  ui.dialogCanvasObject = &MakeCanvas(engine, "MainMenuDialogs", 10);
  menu_ui_parts::BuildPanels(engine, ui, vehicleName);
  menu_ui_parts::BuildDialogs(engine, ui);
  return ui;
}

}  // namespace ks

#pragma once
// Opens and closes a whole-map view: its screen is shown and its camera (straight down, north
// up, over the map's area) drawn while it is open. A named input button toggles it, and the
// game binds its map and close buttons to Open/Close. `onOpened` and `onResized` (the window's
// size changed while open) are where the game fits the camera to the screen.
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {
class Camera;
class CanvasGroup;
class GameObject;
}  // namespace ks

namespace ks::minimap {

class MapArea;

class MapViewToggle : public Component {
 public:
  Ref<GameObject> view;                          // the map view's screen
  Ref<Camera> camera;                            // the whole-map camera
  Ref<MapArea> area;                             // what it looks at; none: the camera stays put
  std::vector<Ref<GameObject>> hiddenWhileOpen;  // shown again on closing
  // Made invisible and deaf to presses while open, their objects left as they are (so whatever
  // shows or hides them meanwhile is kept): the driving HUD under the map.
  std::vector<Ref<CanvasGroup>> fadedWhileOpen;
  std::string button = "Map";  // the input button that toggles the view; empty: none
  float height = 120.0f;       // metres above street level

  Event<> onOpened;
  Event<> onResized;

  void Start() override;
  void Update() override;

  void Open();
  void Close();
  void Toggle() { isOpen() ? Close() : Open(); }
  bool isOpen() const { return open_; }

 private:
  void Apply();
  void Aim();
  bool open_ = false;
  int width_ = 0, height_ = 0;  // the screen size the camera was last fitted to
  bool warned_ = false;
};

}  // namespace ks::minimap

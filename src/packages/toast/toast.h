#pragma once
// A toast: one short line in a pill near the bottom of the screen that says what just happened
// ("Back on the road", "View: chase") and goes by itself. Each stays 2 s and fades out; lines
// asked for meanwhile wait their turn, at most three in all, so a burst never piles up minutes
// of news. Every line shown also goes to the debug log, so a headless run reads what a player
// would have seen. It counts real time: a toast still fades on a paused or failed drive.
#include <deque>
#include <string>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {
class CanvasGroup;
class Engine;
class GameObject;
class RectTransform;
class Text;
}  // namespace ks

namespace ks::toast {

class Toast : public Component {
 public:
  static constexpr float kShowSeconds = 2.0f;  // from the line appearing to it being gone
  static constexpr float kFadeSeconds = 0.4f;  // the last part of that, fading out
  static constexpr size_t kMaxLines = 3;       // the one shown and those waiting

  // Set at assembly (Build does it): the pill that shows and fades, its label, and its box,
  // which is widened to the line.
  Ref<GameObject> pill;
  Ref<CanvasGroup> group;
  Ref<Text> label;
  Ref<RectTransform> box;

  // Queues a line. One equal to a line shown or waiting is not repeated; with the queue full the
  // oldest waiting line gives way, so the newest news is never lost.
  void Show(const std::string& text);
  // Shows a line at once in place of the one showing (which it makes out of date: "Stuck? Press
  // R" once R was pressed); those waiting keep their turn after it.
  void ShowNow(const std::string& text);
  // Takes the line off at once and forgets those waiting (a scene about to change).
  void Clear();

  bool showing() const { return !lines_.empty(); }
  const std::string& current() const;  // empty when nothing shows
  size_t lineCount() const { return lines_.size(); }
  float alpha() const;  // the shown line's opacity, 0 when nothing shows

  void Start() override;
  void Update() override;

  // Makes a toast under `canvas`: a pill whose centre sits `bottom` canvas units above the
  // canvas's bottom edge, hidden until there is a line.
  static Toast& Build(Engine& engine, GameObject& canvas, float bottom = 140.0f, float fontSize = 34.0f);

 private:
  void Present();
  float Width(const std::string& text) const;
  std::deque<std::string> lines_;
  float age_ = 0.0f;  // seconds the front line has been shown
};

}  // namespace ks::toast

#pragma once
// The store's two pages: the arrows slide the content strip between its two rest positions in
// eight steps 0.1 s apart (real seconds, so the store slides on a paused drive too). Page one
// rests at −100 with only the right arrow live, page two at −1400 with only the left one. A press
// while the strip is moving stops that slide and starts the new one from its own beginning.
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

class Button;
class GameObject;

class StoreHandler : public Component {
 public:
  static constexpr float kStepSeconds = 0.1f;
  static constexpr int kStep = 200;
  static constexpr float kFirstPageX = -100.0f;
  static constexpr float kSecondPageX = -1400.0f;

  Ref<Button> left, right;
  Ref<GameObject> storePannel;  // the strip, placed by its anchored position

  void Start() override;

  void MoveLeft();
  void MoveRight();
  bool sliding() const { return sliding_; }

 private:
  Routine SlideLeft();
  Routine SlideRight();
  void Place(int i);
  void Arrows(bool leftLive, bool rightLive);
  void Begin(Routine (StoreHandler::*slide)());

  RoutineHandle slide_;
  bool sliding_ = false;
};

}  // namespace ks

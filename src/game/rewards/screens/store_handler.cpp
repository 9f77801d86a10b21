#include "game/rewards/screens/store_handler.h"

#include "engine/scene/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"

namespace ks {

void StoreHandler::Start() {
  if (left) left->onClick.AddListener([this] { MoveLeft(); });
  if (right) right->onClick.AddListener([this] { MoveRight(); });
}

void StoreHandler::MoveLeft() {
  engine().log().Info("Move Left");
  Begin(&StoreHandler::SlideLeft);
}

void StoreHandler::MoveRight() {
  engine().log().Info("Move Right");
  Begin(&StoreHandler::SlideRight);
}

void StoreHandler::Begin(Routine (StoreHandler::*slide)()) {
  if (sliding_) StopRoutine(slide_);
  sliding_ = true;
  slide_ = StartRoutine((this->*slide)());
}

Routine StoreHandler::SlideLeft() {
  for (int i = 1500;;) {
    co_await WaitRealtime(kStepSeconds);
    Place(i);
    i -= kStep;
    if (i < 0) {
      Arrows(false, true);
      break;
    }
  }
  sliding_ = false;
}

Routine StoreHandler::SlideRight() {
  for (int i = 0;;) {
    co_await WaitRealtime(kStepSeconds);
    Place(i);
    i += kStep;
    if (i > 1500) {
      Arrows(true, false);
      break;
    }
  }
  sliding_ = false;
}

void StoreHandler::Place(int i) {
  if (!storePannel) return;
  if (RectTransform* strip = storePannel->GetComponent<RectTransform>())
    strip->SetPosition({-static_cast<float>(i), 0.0f});
}

void StoreHandler::Arrows(bool leftLive, bool rightLive) {
  if (left) left->interactable = leftLive;
  if (right) right->interactable = rightLive;
}

}  // namespace ks

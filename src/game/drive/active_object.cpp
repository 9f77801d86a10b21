#include "game/drive/active_object.h"

#include <glm/geometric.hpp>

#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "game/drive/game_play_script.h"

namespace ks {

void ActiveObject::Awake() {
  if (transform().childCount() > 1) {
    child = &transform().GetChild(1).gameObject();
  } else {
    engine().log().Warning("ActiveObject on " + gameObject().name + ": no second child to switch");
  }
}

void ActiveObject::Update() {
  const GamePlayScript* drive = GamePlayScript::_instance;
  if (!child || !drive || !drive->Cam) return;
  const float distance = glm::distance(transform().position(), drive->Cam->transform().position());
  const bool shown = distance < static_cast<float>(drive->Distance);
  if (child->activeSelf() != shown) child->SetActive(shown);
}

}  // namespace ks

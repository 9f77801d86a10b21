#include "game/drive/draw_map_path.h"

namespace ks {

void DrawMapPath::Awake() {}
void DrawMapPath::Start() {}
void DrawMapPath::Update() {}
void DrawMapPath::OnDestroy() {}
void DrawMapPath::ResetTarget() {}
void DrawMapPath::SetDestinationAtFirst(GameObject& /*target*/) {}

}  // namespace ks

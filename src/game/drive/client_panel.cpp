#include "game/drive/client_panel.h"

namespace ks {

void ClientPanel::OnEnable() {}

}  // namespace ks

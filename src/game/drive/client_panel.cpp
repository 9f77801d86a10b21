#include "game/drive/client_panel.h"

#include "engine/scene/engine.h"
#include "engine/ui/text.h"
#include "game/drive/client_requirement.h"
#include "game/drive/game_play_script.h"

namespace ks {

void ClientPanel::OnEnable() {
  const ClientRequirement* requirement = GamePlayScript::clientRequirement.get().get();
  if (!requirement) {
    engine().log().Warning("ClientPanel: shown with no passenger aboard");
    return;
  }
  // A passenger with neither wish leaves the badges as the last passenger left them.
  if (requirement->overspeed) {
    if (Overspeed) Overspeed->SetActive(true);
    if (redlight) redlight->SetActive(false);
  } else if (requirement->redlightPanelty) {
    if (redlight) redlight->SetActive(true);
    if (Overspeed) Overspeed->SetActive(false);
  }
  if (clientType) clientType->text = requirement->clientType;
  if (clientName) clientName->text = requirement->clientName;
  if (destination) {
    const bool named = !requirement->destinationStreet.empty();
    destination->text = named ? "Destination: " + requirement->destinationStreet : std::string();
    destination->gameObject().SetActive(named);
  }
}

}  // namespace ks

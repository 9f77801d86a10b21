#include "app/refused_start.h"

#include <SDL.h>

namespace ks {

MessageBoxShower DesktopMessageBox() {
  return [](const std::string& title, const std::string& text) {
    // SDL may show a box before it is initialised; without any display this fails quietly and
    // the line on standard error is all there is.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
  };
}

bool TellRefusedStart(const RefusedStart& refused, bool headless, bool stderrIsTerminal, const MessageBoxShower& show) {
  if (headless || stderrIsTerminal || !show) return false;
  show("Kerbside", refused.heldElsewhere ? kAlreadyRunningText : refused.reason);
  return true;
}

}  // namespace ks

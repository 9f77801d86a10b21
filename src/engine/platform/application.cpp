#include "engine/platform/application.h"

#include "engine/scene/engine.h"

namespace ks {

Application::Application(Engine& engine, std::string identifier, AddressOpener opener)
    : engine_(engine), identifier_(std::move(identifier)), opener_(std::move(opener)) {}

void Application::OpenURL(std::string_view address) {
  // Open also refuses these, but its false could not tell a refusal from a failed launch.
  if (!IsOpenableAddress(address)) {
    engine_.log().Warning("Refused to open an address that is not https, http or market: " + std::string(address));
    return;
  }
  if (!opener_.Open(address)) engine_.log().Warning("Could not open the address " + std::string(address));
}

void Application::Quit() { engine_.Quit(); }

void QuitApplication(Engine& engine) {
  if (Application* app = engine.Get<Application>()) {
    app->Quit();
  } else {
    engine.Quit();
  }
}

}  // namespace ks

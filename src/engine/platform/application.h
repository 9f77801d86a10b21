#pragma once
// The application as the game sees it: open an address, quit, the store identifier, the screen
// size and safe area. The desktop and headless loops fill in the screen; headless runs record
// addresses instead of starting a browser.
#include <string>
#include <string_view>

#include "engine/platform/address_opener.h"
#include "engine/scene/service.h"

namespace ks {

class Engine;

struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
};

class Application : public Service {
 public:
  Application(Engine& engine, std::string identifier, AddressOpener opener);

  // Opens an address in the browser or store (https, http and market only). A refused address
  // is logged and ignored.
  void OpenURL(std::string_view address);
  void Quit();
  const std::string& identifier() const { return identifier_; }
  const AddressOpener& opener() const { return opener_; }

  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }
  ScreenRect safeArea() const { return {0, 0, static_cast<float>(width_), static_cast<float>(height_)}; }
  void SetScreenSize(int width, int height) {
    width_ = width;
    height_ = height;
  }

 private:
  Engine& engine_;
  std::string identifier_;
  AddressOpener opener_;
  int width_ = 1280;
  int height_ = 720;
};

// Quits through the engine's application service, or the engine itself when there is none.
void QuitApplication(Engine& engine);

}  // namespace ks

#include "content/scenes/consent_screen.h"

#include "content/hud/hud_kit.h"
#include "engine/render/camera.h"
#include "engine/scene/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace ks {

namespace {
constexpr const char* kWhatWeKeep =
    "Kerbside keeps your game on this computer: your coins and experience, the taxis you own and how "
    "you have painted them, your settings, and a record of game events (which screens and levels you "
    "play) that helps us make the game better. Ads shown in the game may use it too.";
}  // namespace

ConsentScreen BuildConsentScreen(Engine& engine) {
  using namespace hud;
  Kit kit(engine);
  GameObject& cam = engine.CreateObject("Consent Camera");
  Camera& camera = cam.AddComponent<Camera>();
  camera.clearFlags = Camera::ClearFlags::SolidColor;
  camera.backgroundColor = {0.05f, 0.06f, 0.09f, 1.0f};

  GameObject& canvasObject = engine.CreateObject("ConsentCanvas");
  canvasObject.AddComponent<RectTransform>();
  canvasObject.AddComponent<Canvas>();
  canvasObject.AddComponent<CanvasScaler>().matchWidthOrHeight = 0.5f;

  GameObject& panel = kit.Stretched(canvasObject, "ppPanel");
  kit.Paint(panel, {}, {0.05f, 0.06f, 0.09f, 1.0f});
  GameObject& card = kit.Card(panel, "Card", {1280.0f, 760.0f}, kAmber);
  kit.Title(card, "Before you play");
  kit.LabelAt(card, "WhatWeKeep", {{0.5f, 0.5f}, {0.0f, 40.0f}, {1120.0f, 330.0f}}, kWhatWeKeep, 36.0f, kMuted,
              TextAnchor::MiddleCenter);
  kit.LabelAt(card, "Ask", {{0.5f, 0.5f}, {0.0f, -170.0f}, {1120.0f, 60.0f}},
              "Please accept the privacy policy to go on.", 34.0f, kWhite);
  ConsentScreen out;
  out.ppPanel = &panel;
  out.policyButton = &kit.TextButton(card, "ReadPolicy", {{0.5f, 0.0f}, {-290.0f, 90.0f}, {520.0f, 100.0f}},
                                     "Read the privacy policy", kGrey);
  out.acceptButton =
      &kit.TextButton(card, "Accept", {{0.5f, 0.0f}, {290.0f, 90.0f}, {520.0f, 100.0f}}, "Accept", kGreen);
  return out;
}

}  // namespace ks

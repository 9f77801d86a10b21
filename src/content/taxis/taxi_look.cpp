#include "content/taxis/taxi_look.h"

#include <array>

#include "content/taxis/taxi_lineup.h"

namespace ks {

namespace {

using L = TaxiLook::Livery;

TaxiLook Cab(Vec4 paint, float belt, float windscreen, float roofFront, float roofBack, float rearScreen,
             float rearDoor) {
  TaxiLook k;
  k.paint = paint;
  k.decal = Rgb(28, 28, 30);
  k.decalAlt = Rgb(240, 240, 236);
  k.livery = L::Checker;
  k.rim = Rgb(200, 202, 206);
  k.trim = Rgb(44, 44, 48);
  k.belt = belt;
  k.windscreen = windscreen;
  k.roofFront = roofFront;
  k.roofBack = roofBack;
  k.rearScreen = rearScreen;
  k.rearDoor = rearDoor;
  k.roofSign = true;
  return k;
}

TaxiLook Vip(Vec4 paint, Vec4 stripe, float belt, float windscreen, float roofFront, float roofBack, float rearScreen,
             float rearDoor) {
  TaxiLook k = Cab(paint, belt, windscreen, roofFront, roofBack, rearScreen, rearDoor);
  k.decal = stripe;
  k.decalAlt = stripe;
  k.livery = L::Pinstripe;
  k.rim = Rgb(226, 228, 232);
  k.trim = Rgb(178, 182, 188);  // chrome
  k.roofSign = false;
  return k;
}

std::array<TaxiLook, kTaxiCount> MakeLooks() {
  std::array<TaxiLook, kTaxiCount> k;
  // 0 hatchback: short bonnet, steep hatch.
  k[0] = Cab(Rgb(252, 200, 28), 0.5f, 0.24f, 0.36f, 0.8f, 0.96f, 0.5f);
  k[0].doorLength = 0.78f;
  k[0].tailDrop = 0.0f;
  // 1 saloon: three boxes.
  k[1] = Cab(Rgb(250, 190, 20), 0.5f, 0.28f, 0.4f, 0.68f, 0.83f, 0.49f);
  // 2 estate: the roof runs to an upright tail, rails on top.
  k[2] = Cab(Rgb(245, 170, 25), 0.49f, 0.27f, 0.38f, 0.97f, 1.0f, 0.47f);
  k[2].roofRails = true;
  k[2].tailDrop = 0.0f;
  // 3 minivan: one box with a short nose.
  k[3] = Cab(Rgb(252, 210, 60), 0.42f, 0.14f, 0.27f, 0.98f, 1.0f, 0.46f);
  k[3].noseDrop = 0.14f;
  k[3].tailDrop = 0.0f;
  k[3].doorLength = 1.0f;
  // 4 classic cab: tall upright glass, long bonnet, chrome.
  k[4] = Cab(Rgb(236, 178, 10), 0.55f, 0.3f, 0.36f, 0.75f, 0.82f, 0.5f);
  k[4].trim = Rgb(190, 192, 196);
  k[4].rim = Rgb(236, 236, 236);
  k[4].noseDrop = 0.12f;
  k[4].tailDrop = 0.1f;
  // 5 SUV: tall, square, rails and plastic cladding.
  k[5] = Cab(Rgb(228, 200, 40), 0.56f, 0.25f, 0.35f, 0.95f, 1.0f, 0.47f);
  k[5].roofRails = true;
  k[5].cladding = true;
  k[5].tailDrop = 0.0f;
  k[5].rim = Rgb(70, 72, 78);
  // 6 limousine: long cabin, extra pillars.
  k[6] = Vip(Rgb(20, 20, 24), Rgb(200, 170, 90), 0.5f, 0.26f, 0.34f, 0.8f, 0.88f, 0.56f);
  k[6].extraPillars = 1;
  k[6].doorLength = 1.0f;
  // 7 luxury saloon: long bonnet, deep red.
  k[7] = Vip(Rgb(92, 16, 30), Rgb(210, 180, 110), 0.5f, 0.31f, 0.43f, 0.7f, 0.83f, 0.51f);
  k[7].doorLength = 0.95f;
  // 8 sports coupé: low fastback with a wing.
  k[8] = Vip(Rgb(18, 32, 78), Rgb(200, 204, 212), 0.52f, 0.4f, 0.53f, 0.68f, 0.92f, 0.5f);
  k[8].spoiler = true;
  k[8].noseDrop = 0.14f;
  k[8].doorLength = 0.7f;  // the coupé's long door, its rear part
  k[8].rim = Rgb(40, 40, 44);
  // 9 electric: smooth, no grille, lamp strips, a teal stripe.
  k[9] = Vip(Rgb(30, 62, 66), Rgb(60, 210, 200), 0.48f, 0.27f, 0.4f, 0.74f, 0.9f, 0.49f);
  k[9].livery = L::Stripe;
  k[9].lightBar = true;
  k[9].trim = Rgb(30, 30, 34);
  // 10 executive van: a one-box in graphite with chrome.
  k[10] = Vip(Rgb(52, 54, 60), Rgb(190, 194, 200), 0.42f, 0.14f, 0.26f, 0.98f, 1.0f, 0.46f);
  k[10].noseDrop = 0.14f;
  k[10].tailDrop = 0.0f;
  k[10].doorLength = 1.05f;
  // 11 stretch limousine: the longest side in town.
  k[11] = Vip(Rgb(14, 14, 16), Rgb(214, 214, 220), 0.5f, 0.19f, 0.25f, 0.86f, 0.91f, 0.62f);
  k[11].extraPillars = 3;
  k[11].doorLength = 1.0f;
  return k;
}

}  // namespace

const TaxiLook& TaxiLookAt(int index) {
  static const std::array<TaxiLook, kTaxiCount> looks = MakeLooks();
  return looks[static_cast<size_t>(IsTaxiIndex(index) ? index : 0)];
}

}  // namespace ks

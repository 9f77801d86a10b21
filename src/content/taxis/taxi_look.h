#pragma once
// How each taxi of the line-up looks, over the box of its tuning: paint, livery and the lines of
// its body as shares of its length and height, so one set of modelling code gives twelve
// silhouettes.
#include "engine/core/math.h"

namespace ks {

struct TaxiLook {
  enum class Livery { Checker, Stripe, Pinstripe };
  Vec4 paint;
  Vec4 decal;     // the livery's colour
  Vec4 decalAlt;  // the checker's second colour
  Livery livery = Livery::Checker;
  Vec4 rim;
  Vec4 trim;  // bumpers and grille
  // The body's lines: belt as a share of the body's height from its bottom; the rest as shares
  // of the length from the nose.
  float belt = 0.5f;
  float windscreen = 0.3f;  // where the windscreen meets the bonnet
  float roofFront = 0.42f, roofBack = 0.7f;
  float rearScreen = 0.85f;                  // where the rear window meets the boot (1: upright back)
  float noseDrop = 0.08f, tailDrop = 0.04f;  // metres the bonnet and boot fall below the belt at their ends
  float rearDoor = 0.5f;                     // the rear door's front edge
  float doorLength = 0.9f;                   // metres
  int extraPillars = 0;                      // limousines' long sides
  bool roofSign = false;
  bool roofRails = false;
  bool spoiler = false;
  bool lightBar = false;  // lamps drawn as one strip across the nose and tail
  bool cladding = false;  // dark plastic over the sills and arches
};

// The look of vehicle `index` (0–11; outside that, taxi 0's).
const TaxiLook& TaxiLookAt(int index);

}  // namespace ks

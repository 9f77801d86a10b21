#pragma once
// The low-poly meshes of a taxi, in the vehicle's own space (+Z the nose, origin at the wheel
// mounts) and sized by its tuning. The painted panels are white so their material's colour is
// the paint; everything else carries its colours in the vertices.
#include "content/taxis/taxi_look.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "packages/vehicle/vehicle_tuning.h"

namespace ks {

// The measures the model is built on.
struct TaxiFrame {
  float halfWidth = 0.9f;
  float length = 4.4f;
  float bottom = -0.15f, top = 1.25f, belt = 0.55f;
  float ground = -0.45f;  // flat ground under a vehicle at rest
  float hubY = -0.1f;     // wheel centres at rest
  float wheelRadius = 0.32f;
  float tyreWidth = 0.22f;
  // A share of the length from the nose, as z.
  float Z(float shareFromNose) const { return length * 0.5f - shareFromNose * length; }
  // The glass house's top at `z` (its outline's height, the belt outside it).
  float RoofAt(const TaxiLook& look, float z) const;
  // The rear door: front (hinge) edge and length along -Z, and its centre.
  float doorFrontZ = 0.0f, doorLength = 0.9f;
  float doorCentreZ() const { return doorFrontZ - doorLength * 0.5f; }
  // The cabin floor: a seated passenger's feet, with the hips on the cushion above.
  float floorY() const { return bottom + 0.08f; }
};

TaxiFrame FrameOf(const vehicle::VehicleTuning& tuning, const TaxiLook& look);

// Bonnet, sides, boot, roof and pillars; side faces carry UVs for the livery decal.
MeshPtr PaintMesh(const TaxiFrame& f, const TaxiLook& look, const vehicle::VehicleTuning& tuning);
// The livery laid over the paint by its alpha (checker band, stripe or pinstripe).
TexturePtr LiveryDecal(const TaxiFrame& f, const TaxiLook& look);
// Windows, windscreen and rear screen (tinted in their vertices).
MeshPtr GlassMesh(const TaxiFrame& f, const TaxiLook& look);
// Bumpers, grille, tail lamps, mirrors, roof sign and rails, spoiler.
MeshPtr TrimMesh(const TaxiFrame& f, const TaxiLook& look);
// The headlamps, lit by their material at night.
MeshPtr HeadlampMesh(const TaxiFrame& f, const TaxiLook& look);
// The rear right door in its hinge's space (hinge at the origin, the door along -Z): the painted
// panel and window frame (decal UVs continued from the body's side), and its glass and handle.
MeshPtr DoorPanelMesh(const TaxiFrame& f, const TaxiLook& look);
MeshPtr DoorGlassMesh(const TaxiFrame& f, const TaxiLook& look);
// A tyre on the X axis and a rim facing +X (spokes show the wheel turning).
MeshPtr TyreMesh(const TaxiFrame& f);
MeshPtr RimMesh(const TaxiFrame& f, const TaxiLook& look);

}  // namespace ks

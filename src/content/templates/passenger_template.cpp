#include "content/templates/passenger_template.h"

#include <string>

#include "content/city_scene/city_layers.h"
#include "content/people/person_builder.h"
#include "content/templates/call_for_taxi.h"
#include "content/templates/passenger_profiles.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/engine.h"
#include "game/drive/client_requirement.h"
#include "game/drive/customer_data.h"
#include "game/drive/destroy_object.h"
#include "game/progress/sound_manager.h"
#include "packages/pedestrians/character_motor.h"
#include "packages/pedestrians/destroy_game_object.h"
#include "packages/pedestrians/pedestrian_movement.h"
#include "packages/pedestrians/walker.h"

namespace ks {

namespace {

// The pick-up volume in the passenger's own frame (+Z towards the road): from just behind them
// across the kerb lane, long enough for a taxi pulling in beside them.
constexpr Vec3 kPickUpCenter{0.0f, 1.5f, 2.6f};
constexpr Vec3 kPickUpSize{10.0f, 3.0f, 6.2f};

// A bobbing taxi sign over the head of someone waiting for a ride.
MeshPtr CallSignMesh(bool vip) {
  MeshBuilder b;
  const Vec4 face = vip ? Rgb(170, 120, 240) : Rgb(255, 206, 40);
  b.AddBox({0.0f, 0.0f, 0.0f}, {0.42f, 0.42f, 0.06f}, face);
  b.AddBox({0.0f, 0.0f, 0.0f}, {0.3f, 0.1f, 0.08f}, Rgb(30, 30, 30));
  b.AddBox({0.0f, -0.32f, 0.0f}, {0.06f, 0.2f, 0.06f}, face);
  return b.Build();
}

void BuildPassenger(GameObject& root, const PassengerProfile& profile) {
  Engine& e = root.engine();
  const auto& looks = PersonLooks();
  const PersonLook& look = looks[static_cast<size_t>(profile.look) % looks.size()];
  GameObject& person = BuildPerson(e, look, &root);

  WalkerOptions options;
  options.type = look.female ? CustomerType::female : CustomerType::male;
  options.height = look.height;
  SoundManager* sounds = SoundManager::instance;
  if (sounds) options.deathSounds = {look.female ? sounds->FemaleScream : sounds->MaleScream};
  AddWalkerParts(root, options);
  // A passenger waits where it was put until the drive hands it back to the town.
  root.tag = "Customer";
  root.GetComponent<PedestrianMovement>()->SetEnabled(false);
  root.GetComponent<CharacterMotor>()->SetEnabled(false);
  root.GetComponent<DestroyGameObject>()->SetEnabled(false);

  // The ragdoll of a passenger who is run over lies there for a moment, then goes.
  person.AddComponent<DestroyObject>().SetEnabled(false);

  auto& requirement = root.AddComponent<ClientRequirement>();
  requirement.clientName = std::string(profile.clientName);
  requirement.clientType = std::string(profile.clientType);
  requirement.redlightPanelty = profile.redlightPanelty;
  requirement.overspeed = profile.overspeed;

  GameObject& sign = e.CreateObject("CheckPoint", &root);
  sign.transform().SetLocalPosition({0.0f, look.height + 0.55f, 0.0f});
  auto sticker = Material::Create(Vec4(1.0f), Material::Shading::Unlit);
  sign.AddComponent<MeshRenderer>(CallSignMesh(profile.vip), sticker);
  GameObject& box = e.CreateObject("CheckingBox", &root);
  box.SetActive(false);

  GameObject& callObject = e.CreateObject("TaxiCall", &root);
  callObject.transform().SetLocalPosition({0.0f, look.height * 0.9f, 0.0f});
  auto& call = callObject.AddComponent<AudioSource>();
  call.spatialBlend = 1.0f;
  call.maxDistance = 45.0f;
  if (sounds) call.clip = look.female ? sounds->CallTaxiFemale : sounds->CallTaxiMan;

  GameObject& pickUp = e.CreateObject("PickUpVolume", &root);
  pickUp.tag = profile.vip ? "VIP" : "Customer";
  pickUp.layer = kVolumeLayer;
  pickUp.transform().SetLocalPosition(kPickUpCenter);
  auto& trigger = pickUp.AddComponent<BoxCollider>();
  trigger.isTrigger = true;
  trigger.size = kPickUpSize;

  auto& data = root.AddComponent<CustomerData>();
  data.rb = root.GetComponent<Rigidbody>();
  data.Character = &person;
  data.CheckPoint = &sign;
  data.CheckingBox = &box;
  data.TaxiCall = &call;
  data.testspeed = 2.5f;  // out and standing before the drop-off gives the body back to physics (1.5 s)

  auto& caller = root.AddComponent<CallForTaxi>();
  caller.call = &call;
  caller.waiting = &data;
}

}  // namespace

Template PassengerTemplate(const PassengerProfile& profile) {
  return Template{"Passenger " + std::string(profile.clientName),
                  [profile](GameObject& root) { BuildPassenger(root, profile); }};
}

std::vector<Template> PassengerTemplates() {
  std::vector<Template> out;
  for (const PassengerProfile& profile : PassengerProfiles()) out.push_back(PassengerTemplate(profile));
  return out;
}

}  // namespace ks

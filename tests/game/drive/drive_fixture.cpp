#include "drive_fixture.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "content/anim/builtin_animations.h"
#include "content/people/person_builder.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/nav/nav_areas.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/drive/car_points.h"
#include "game/drive/client_panel.h"
#include "game/drive/client_requirement.h"
#include "game/drive/customer_data.h"
#include "game/drive/customer_destination_target.h"
#include "game/drive/destroy_object.h"
#include "game/drive/draw_map_path.h"
#include "game/drive/drive_report.h"
#include "game/drive/final_point.h"
#include "game/drive/game_play_script.h"
#include "game/drive/player_trigger_handler.h"
#include "game/drive/points_controller.h"
#include "game/drive/spawn_handler.h"
#include "game/drive/timer_script.h"
#include "game/progress/database_manager.h"
#include "game/progress/keys.h"
#include "game/progress/sound_manager.h"
#include "packages/pedestrians/character_motor.h"
#include "packages/pedestrians/destroy_game_object.h"
#include "packages/pedestrians/pedestrian_movement.h"
#include "packages/pedestrians/pedestrians.h"
#include "packages/pedestrians/walker.h"
#include "support/game_services.h"

namespace ks::drive_test {

namespace {

// The samples are constant filler. What matters is the name, because Plays finds a recorded sound
// by comparing it.
LazyClip Clip(const std::string& name) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->samples.assign(2205, 1000);
  return ClipPtr(c);
}

GameObject& Hidden(Engine& e, const std::string& name, GameObject* parent = nullptr) {
  GameObject& o = e.CreateObject(name, parent);
  o.SetActive(false);
  return o;
}

// Unlike Hidden, this leaves the object active. The icon is created before the label, so code that
// looks children up by position finds the text second.
GameObject& PopUp(Engine& e, const std::string& name) {
  GameObject& o = e.CreateObject(name);
  e.CreateObject("icon", &o);
  e.CreateObject("label", &o).AddComponent<Text>();
  return o;
}

// The centre lifts the box off the object's origin. The taxi's box is 1.5 high with its centre at
// 0.75, so it stands on the origin instead of being sunk halfway into the ground.
BoxCollider& Box(GameObject& o, Vec3 size, bool trigger, Vec3 center = Vec3(0.0f)) {
  auto& box = o.AddComponent<BoxCollider>();
  box.size = size;
  box.center = center;
  box.isTrigger = trigger;
  return box;
}

}  // namespace

DriveFixture::DriveFixture(int mode, int coins)
    : prefs(test::InstallPrefs(engine)), audio(InstallAudio(engine, true)), heard(*audio.recorder()) {
  InstallPhysics(engine);
  InstallPedestrians(engine);
  engine.Install(std::make_unique<DriveReport>(engine, [this](const std::string& l) { lines.push_back(l); }));
  prefs.SetInt(keys::Mode, mode);
  prefs.SetInt(keys::Coins, coins);
  for (int i = 0; i < 9; ++i)
    templates.push_back({"Passenger " + std::to_string(i), i % 2 ? CustomerType::female : CustomerType::male});

  {
    Engine::ConstructionScope scope(engine);
    engine.CreateObject("DatabaseManager").AddComponent<DatabaseManager>();

    GameObject& soundRoot = engine.CreateObject("SoundManager");
    auto& sounds = soundRoot.AddComponent<SoundManager>();
    sounds.bgAudioSource = &engine.CreateObject("Music", &soundRoot).AddComponent<AudioSource>();
    sounds.soundsAudioSource = &engine.CreateObject("Effects", &soundRoot).AddComponent<AudioSource>();
    sounds.MaleThanku = Clip("MaleThanku");
    sounds.FemaleThanku = Clip("FemaleThanku");
    sounds.MaleScream = Clip("MaleScream");
    sounds.FemaleScream = Clip("FemaleScream");
    sounds.SlowDownMale = Clip("SlowDownMale");
    sounds.SlowDownFemale = Clip("SlowDownFemale");
    sounds.CrazyMale = Clip("CrazyMale");
    sounds.CrazyFemale = Clip("CrazyFemale");

    GameObject& root = engine.CreateObject("GamePlay");
    drive = &root.AddComponent<GamePlayScript>();
    timer = &root.AddComponent<TimerScript>();
    GameObject& timerDisplay = Hidden(engine, "TimerDisplay");
    timer->timeText = &engine.CreateObject("TimeText", &timerDisplay).AddComponent<Text>();
    levelfail = &Hidden(engine, "levelfail");
    drive->levelfailScreen = levelfail;
    drive->levelcompleteScreen = &Hidden(engine, "levelcomplete");
    drive->pauseScreen = &Hidden(engine, "pause");
    drive->rateScreen = &Hidden(engine, "rate");
    drive->objectiveScreen = &Hidden(engine, "objective");
    drive->FairObject = &Hidden(engine, "fare");
    drive->FairText = &engine.CreateObject("FairText").AddComponent<Text>();
    drive->PickPoints = &Hidden(engine, "PickPoints");
    drive->Signals = &Hidden(engine, "Signals");
    drive->SmilyObj = &Hidden(engine, "SmilyObj");
    drive->XP = &PopUp(engine, "XP");
    drive->Coins = &PopUp(engine, "Coins");
    drive->redLightParent = &engine.CreateObject("notices");
    drive->crashedPrefab = Template{"crash", [](GameObject&) {}};
    drive->SpeedPrefab = Template{"speed", [](GameObject&) {}};
    for (const char* label : {"RideQuality", "EmojiMode", "fareLabel", "distance", "xp", "total"}) {
      Text& text = engine.CreateObject(label).AddComponent<Text>();
      const std::string name = label;
      if (name == "RideQuality") drive->RideQualityText = &text;
      if (name == "EmojiMode") drive->EmojiMode = &text;
      if (name == "fareLabel") drive->LevelCompleteCoinsText = &text;
      if (name == "distance") drive->DistanceTraveledText = &text;
      if (name == "xp") drive->XpText = &text;
      if (name == "total") drive->LevelCompleteTotalCoinsText = &text;
    }
    GameObject& indicator = Hidden(engine, "parkingImg");
    parkingImg = &indicator.AddComponent<Image>();
    parkingImg->fillAmount = 0.0f;
    drive->parkingImg = parkingImg;
    vipPanel = &Hidden(engine, "VipCarPanel");
    drive->VipCarPanel = vipPanel;

    GameObject& panelObject = Hidden(engine, "ClientPanel");
    panel = &panelObject.AddComponent<ClientPanel>();
    panel->redlight = &engine.CreateObject("redlight", &panelObject);
    panel->Overspeed = &engine.CreateObject("Overspeed", &panelObject);
    panel->clientName = &engine.CreateObject("clientName", &panelObject).AddComponent<Text>();
    panel->clientType = &engine.CreateObject("clientType", &panelObject).AddComponent<Text>();
    drive->ClientPanel = &panelObject;

    // The reference agent only lends passengers its area mask; it never walks.
    auto& reference = engine.CreateObject("AgentReference").AddComponent<NavMeshAgent>();
    reference.areaMask = NavAreas::MaskOf("Walkable") | NavAreas::MaskOf("Road");
    reference.SetEnabled(false);
    drive->agent = &reference;

    GameObject& spawnerObject = engine.CreateObject("SpawnHandler");
    spawner = &spawnerObject.AddComponent<SpawnHandler>();
    spawner->all_Taxis.push_back(Template{"Taxi", [](GameObject& t) {
                                            Engine& e = t.engine();
                                            t.tag = "Player";
                                            Box(t, Vec3(2.0f, 1.5f, 4.0f), false, Vec3(0.0f, 0.75f, 0.0f));
                                            auto& rb = t.AddComponent<Rigidbody>();
                                            rb.useGravity = false;
                                            rb.mass = 1000.0f;
                                            rb.constraints = kFreezeRotation | kFreezePositionY;

                                            GameObject& doorObject = e.CreateObject("Door", &t);
                                            doorObject.transform().SetLocalPosition(Vec3(-1.0f, 0.6f, 0.0f));
                                            e.CreateObject("Hinge", &doorObject);
                                            doorObject.AddComponent<Animator>().SetController(
                                                BuiltInAnimations().Controller("Door"));

                                            GameObject& doorPosObject = Hidden(e, "DoorPosition", &t);
                                            doorPosObject.tag = "doorPos";
                                            doorPosObject.transform().SetLocalPosition(kDoorLocal);
                                            Box(doorPosObject, Vec3(1.0f, 2.0f, 1.0f), true, Vec3(0.0f, 1.0f, 0.0f));
                                            doorPosObject.AddComponent<CarPoints>().Door = &doorObject;

                                            GameObject& seatObject = e.CreateObject("Seat", &t);
                                            seatObject.transform().SetLocalPosition(kSeatLocal);
                                            GameObject& exitObject = e.CreateObject("Exit", &t);
                                            exitObject.transform().SetLocalPosition(kExitLocal);
                                            GameObject& plane = Hidden(e, "navPlane", &t);
                                            GameObject& arrowObject = Hidden(e, "Arrow", &t);
                                            GameObject& route = e.CreateObject("MapPath", &t);
                                            auto& drawer = route.AddComponent<DrawMapPath>();
                                            drawer.SetEnabled(false);

                                            // The spawning volume rides beside the taxi, wide enough to reach zones by
                                            // the kerb.
                                            GameObject& spawning = e.CreateObject("PointsController");
                                            spawning.AddComponent<Rigidbody>().SetKinematic(true);
                                            Box(spawning, Vec3(30.0f, 4.0f, 6.0f), true, Vec3(0.0f, 1.0f, 0.0f));
                                            spawning.AddComponent<PointsController>();

                                            auto& cp = t.AddComponent<CarPoints>();
                                            cp.DoorPosition = &doorPosObject;
                                            cp.SittingPosition = &seatObject;
                                            cp.ExitPosition = &exitObject;
                                            cp.Door = &doorObject;
                                            cp.PointsController = &spawning;
                                            cp.mapPath = &drawer;
                                            auto& h = t.AddComponent<PlayerTriggerHandler>();
                                            h.carpoints = &cp;
                                            h.navPlane = &plane;
                                            h.Arrow = &arrowObject;
                                          }});
    for (const PassengerTraits& traits : templates) spawner->characters.push_back(PassengerTemplate(traits));
    spawner->spawnCube = Template{"Marker", [](GameObject& m) {
                                    m.tag = "ReachPoint";
                                    Box(m, Vec3(6.0f, 4.0f, 6.0f), true, Vec3(0.0f, 1.0f, 0.0f));
                                    m.engine().CreateObject("Tap", &m).AddComponent<CustomerDestinationTarget>();
                                  }};
  }

  taxi = SpawnHandler::Selected_Taxi.get().get();
  if (!taxi) {
    ADD_FAILURE() << "the spawner publishes the taxi";
    return;
  }
  body = taxi->GetComponent<Rigidbody>();
  handler = taxi->GetComponent<PlayerTriggerHandler>();
  points = taxi->GetComponent<CarPoints>();
  doorPos = points->DoorPosition.get();
  seat = points->SittingPosition.get();
  exitPoint = points->ExitPosition.get();
  door = points->Door.get();
  navPlane = handler->navPlane.get();
  arrow = handler->Arrow.get();
  pointsVolume = points->PointsController.get();
  Frames(1);
}

DriveFixture::~DriveFixture() = default;

Template DriveFixture::PassengerTemplate(const PassengerTraits& traits) {
  // The traits are captured by value because the template outlives this call, and the caller's
  // argument may be a temporary.
  return Template{traits.name, [traits](GameObject& p) {
                    Engine& e = p.engine();
                    GameObject& person =
                        BuildPerson(e, PersonLooks()[traits.voice == CustomerType::female ? 1 : 0], &p);
                    person.AddComponent<DestroyObject>().SetEnabled(false);
                    WalkerOptions options;
                    options.type = traits.voice;
                    // Has to come before the lookups below, which dereference the movement, motor,
                    // removal and rigid body components without a check.
                    AddWalkerParts(p, options);
                    p.tag = "Customer";
                    // The walking parts are present but switched off, so the passenger stands
                    // still until the code under test enables them.
                    p.GetComponent<PedestrianMovement>()->SetEnabled(false);
                    p.GetComponent<CharacterMotor>()->SetEnabled(false);
                    p.GetComponent<DestroyGameObject>()->SetEnabled(false);

                    auto& requirement = p.AddComponent<ClientRequirement>();
                    requirement.clientName = traits.name;
                    requirement.clientType = traits.vip ? "VIP" : "Regular";
                    requirement.overspeed = traits.overspeed;
                    requirement.redlightPanelty = traits.redlight;

                    GameObject& sign = e.CreateObject("CheckPoint", &p);
                    GameObject& box = Hidden(e, "CheckingBox", &p);
                    auto& call = e.CreateObject("TaxiCall", &p).AddComponent<AudioSource>();
                    GameObject& pickUp = e.CreateObject("PickUp", &p);
                    // The tag and the client type above both come from the vip flag, so the volume
                    // and the panel text cannot disagree.
                    pickUp.tag = traits.vip ? "VIP" : "Customer";
                    // The pick-up box sits 4 units to the passenger's right and is 4 wide, so it
                    // reaches from 2 to 6. Board parks the taxi at that same offset, in the middle
                    // of the box.
                    pickUp.transform().SetLocalPosition(Vec3(4.0f, 0.0f, 0.0f));
                    Box(pickUp, Vec3(4.0f, 3.0f, 8.0f), true, Vec3(0.0f, 1.0f, 0.0f));

                    auto& data = p.AddComponent<CustomerData>();
                    data.rb = p.GetComponent<Rigidbody>();
                    data.Character = &person;
                    data.CheckPoint = &sign;
                    data.CheckingBox = &box;
                    data.TaxiCall = &call;
                    data.testspeed = 1.2f;
                  }};
}

void DriveFixture::Frames(int n) {
  for (int i = 0; i < n; ++i) {
    // The velocity is set again before every step, so a collision cannot slow the taxi for longer
    // than a frame. Tests must change the velocity field, since a speed given straight to the body
    // is overwritten here. A missing or kinematic body is skipped.
    if (body && !body->isKinematic()) body->SetVelocity(velocity);
    engine.Step(kFrame);
  }
}

// Adding a half before the cut rounds to the nearest whole number of frames, so a float quotient
// of 49.99 still gives 50.
void DriveFixture::Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

// Steers at the goal afresh on each frame and ends within the given distance or when the engine
// time is used up. Running out of time is not reported, so the test has to check where the taxi
// is. The distance should be no smaller than the taxi's travel per frame, or it may keep
// overshooting.
void DriveFixture::DriveTowards(Vec3 goal, float speed, float within, float maxSeconds) {
  const double until = engine.time().time + maxSeconds;
  while (engine.time().time < until) {
    Vec3 to = goal - taxi->transform().position();
    // Height is ignored, as the taxi cannot change its own.
    to.y = 0.0f;
    // Leaving here also keeps a zero vector away from normalize, which would otherwise produce an
    // invalid velocity.
    if (glm::length(to) <= within) break;
    velocity = glm::normalize(to) * speed;
    Frames(1);
  }
  Stop();
  Frames(1);
}

GameObject& DriveFixture::Volume(const std::string& tag, Vec3 at, Vec3 size, GameObject* parent, bool withBody) {
  Engine::ConstructionScope scope(engine);
  GameObject& v = engine.CreateObject(tag + " volume", parent);
  v.tag = tag;
  // This sets the world position after the parent is attached, so the given point means the same
  // place with or without a parent.
  v.transform().SetPosition(at);
  Box(v, size, true, Vec3(0.0f, 1.0f, 0.0f));
  if (withBody) v.AddComponent<Rigidbody>().SetKinematic(true);
  return v;
}

GameObject& DriveFixture::Passenger(Vec3 at, const PassengerTraits& traits, bool waiting) {
  GameObject* p = nullptr;
  {
    Engine::ConstructionScope scope(engine);
    // The scope closes before the passenger is put on the waiting list, so the list receives a
    // finished object. With waiting false the passenger stands in the scene but the controller's
    // list does not know of them.
    p = &engine.Instantiate(PassengerTemplate(traits), at);
  }
  if (waiting) drive->customersList.emplace_back(p);
  return *p;
}

GameObject& DriveFixture::Zone(Vec3 at, Vec3 destination, Vec3 size) {
  Engine::ConstructionScope scope(engine);
  GameObject& z = engine.CreateObject("Zone");
  z.tag = "FinalPositionPath";
  z.transform().SetPosition(at);
  Box(z, size, true, Vec3(0.0f, 1.0f, 0.0f));
  // The destination is a separate object with no parent, so it can lie far from the zone that
  // leads to it. The zone knows it only through FinalPoint.
  GameObject& end = engine.CreateObject("FinalPosition");
  end.transform().SetPosition(destination);
  engine.CreateObject("ground", &end);
  engine.CreateObject("aim", &end).transform().SetLocalPosition(Vec3(0.0f, 1.0f, 0.0f));
  z.AddComponent<FinalPoint>().FinalPosition = &end;
  return z;
}

void DriveFixture::ArriveAtDoor(GameObject& passenger) {
  // Skips the walk by moving the passenger straight onto the door volume. The volume belongs to
  // the taxi, so the taxi must already be parked.
  passenger.transform().SetPosition(doorPos->transform().position());
  Frames(1);
}

void DriveFixture::Board(GameObject& passenger) {
  // The taxi pulls up on the passenger's right, where the pick-up volume is.
  taxi->transform().SetPosition(passenger.transform().position() + Vec3(4.0f, 0.0f, 0.0f));
  Stop();
  // Gives the trigger and the acceptance up to 40 frames and stops as soon as the passenger is
  // taken.
  for (int i = 0; i < 40 && !PlayerTriggerHandler::pickCustomer; ++i) Frames(1);
  ASSERT_TRUE(PlayerTriggerHandler::pickCustomer) << "the passenger is accepted";
}

void DriveFixture::BoardAndSeat(GameObject& passenger) {
  Board(passenger);
  ArriveAtDoor(passenger);
  // A Ref turns false if the component is destroyed during the wait, where a raw pointer would
  // dangle.
  Ref<CustomerData> data(passenger.GetComponent<CustomerData>());
  // The passenger's data component being switched off is the sign that they are seated. The check
  // after the loop tells this apart from a vanished passenger and from 500 frames running out.
  for (int i = 0; i < 500 && data && data->enabled(); ++i) Frames(1);
  ASSERT_TRUE(data && !data->enabled()) << "the passenger sits down";
  // Confirms the client panel, which must wait until the passenger is in the seat.
  drive->OK_ButtonPressedClientPanel();
}

int DriveFixture::Coins() const { return DatabaseManager::instance.get()->GetCoins(); }

std::vector<std::string> DriveFixture::Events() const {
  std::vector<std::string> out;
  // Gives one entry per report line, in order. A line without an event name yields an empty
  // string, so positions still match, and a line that is not valid JSON throws.
  for (const std::string& l : lines) out.push_back(nlohmann::json::parse(l).value("event", ""));
  return out;
}

bool DriveFixture::Reported(const std::string& event) const {
  for (const std::string& e : Events())
    if (e == event) return true;
  return false;
}

// Returns the volume of each recorded play of the clip in recorded order, so the size is the
// number of plays and an empty result means it was not heard.
std::vector<float> DriveFixture::Plays(const std::string& clip) const {
  std::vector<float> out;
  for (const PlayedClip& p : heard.played())
    if (p.clip == clip) out.push_back(p.volume);
  return out;
}

// Reads a flag on the door's animator, which shows what the code asked of the door, not how far it
// has swung.
bool DriveFixture::DoorBool(const char* name) const { return door->GetComponent<Animator>()->GetBool(name); }

}  // namespace ks::drive_test

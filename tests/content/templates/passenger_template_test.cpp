/*
 * Instantiates the passenger templates and the destination marker in a headless scene and checks
 * that the parts the drive looks for are on the right objects. Passengers are checked one by one,
 * while running totals and a set of names gather what can be judged only over the whole crowd. No
 * frames are run, so the checks see the objects as instantiation leaves them.
 */
#include "content/templates/passenger_template.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/templates/destination_marker.h"
#include "content/templates/passenger_profiles.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "game/drive/client_requirement.h"
#include "game/drive/customer_data.h"
#include "game/drive/customer_destination_target.h"
#include "game/drive/destroy_object.h"
#include "packages/pedestrians/pedestrian_movement.h"
#include "packages/pedestrians/ragdoll_script.h"

namespace ks {
namespace {

// Every passenger carries what the trip needs of it, and together they make a varied crowd.
TEST(PassengerTemplates, EachCarriesItsTripPartsAndTheCrowdIsVaried) {
  Engine engine;
  const auto templates = PassengerTemplates();
  ASSERT_GE(templates.size(), 9u);
  std::set<std::string> names;
  int calm = 0, lawful = 0, vip = 0, women = 0;
  for (const Template& t : templates) {
    GameObject& p = engine.Instantiate(t);
    SCOPED_TRACE(t.name);
    EXPECT_EQ(p.tag, "Customer");
    const auto* data = p.GetComponent<CustomerData>();
    const auto* wishes = p.GetComponent<ClientRequirement>();
    // These are ASSERTs because the pointers are dereferenced below; a failure ends the whole
    // test, so later passengers are then not looked at.
    ASSERT_NE(data, nullptr);
    ASSERT_NE(wishes, nullptr);
    EXPECT_TRUE(data->SeePlayer);
    EXPECT_TRUE(data->Character && data->CheckPoint && data->CheckingBox && data->TaxiCall);
    EXPECT_NE(p.GetComponent<Rigidbody>(), nullptr);
    EXPECT_NE(p.GetComponent<CapsuleCollider>(), nullptr);
    EXPECT_NE(p.GetComponent<NavMeshAgent>(), nullptr);
    EXPECT_NE(p.GetComponentInChildren<Animator>(), nullptr);
    ASSERT_NE(p.GetComponent<RagdollScript>(), nullptr);
    ASSERT_NE(p.GetComponent<PedestrianMovement>(), nullptr);
    EXPECT_FALSE(p.GetComponent<PedestrianMovement>()->enabled());  // it waits, it does not wander
    // The component is looked up on the Character object, not on the passenger's root.
    EXPECT_NE(data->Character->GetComponent<DestroyObject>(), nullptr);
    // The pick-up volume is a trigger child tagged "Customer" or "VIP".
    const BoxCollider* volume = nullptr;
    // Only direct children are searched. If several carry one of the tags the last one counts, and
    // a tagged child without a box leaves null for the assertion below.
    for (int i = 0; i < p.transform().childCount(); ++i) {
      const GameObject& child = p.transform().GetChild(i).gameObject();
      if (child.CompareTag("Customer") || child.CompareTag("VIP")) volume = child.GetComponent<BoxCollider>();
    }
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->isTrigger);
    EXPECT_FALSE(wishes->clientName.empty());
    EXPECT_FALSE(wishes->clientType.empty());
    names.insert(wishes->clientName);
    // A true flag adds 1, so each total is the number of passengers with that trait.
    calm += wishes->overspeed;
    lawful += wishes->redlightPanelty;
    // VIP status is read from the volume's tag, since the root is tagged "Customer" for every
    // passenger.
    vip += volume->gameObject().CompareTag("VIP");
    women += p.GetComponent<RagdollScript>()->_customerType == CustomerType::female;
  }
  // The set drops duplicates, so two passengers sharing a name would make it smaller than the
  // list.
  EXPECT_EQ(names.size(), templates.size());
  EXPECT_GE(calm, 2);
  EXPECT_GE(lawful, 2);
  EXPECT_GE(vip, 1);
  EXPECT_GE(women, 3);
  // Everyone not marked female counts here. With nine templates, between three and six women
  // satisfy both limits.
  EXPECT_GE(static_cast<int>(templates.size()) - women, 3);
}

TEST(DestinationMarker, IsAReachPointWithItsTapTargetAndAimPoint) {
  Engine engine;
  GameObject& marker = engine.Instantiate(DestinationMarkerTemplate());
  EXPECT_EQ(marker.tag, "ReachPoint");
  ASSERT_NE(marker.GetComponent<BoxCollider>(), nullptr);
  EXPECT_TRUE(marker.GetComponent<BoxCollider>()->isTrigger);
  EXPECT_NE(marker.GetComponentInChildren<CustomerDestinationTarget>(), nullptr);
  EXPECT_GE(marker.transform().childCount(), 2);
}

}  // namespace
}  // namespace ks

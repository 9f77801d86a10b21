#include "game/ads/privacy_policy.h"

#include <gtest/gtest.h>

#include "engine/platform/application.h"
#include "game/progress/game_constants.h"
#include "game/progress/keys.h"
#include "support/game_services.h"

namespace ks {
namespace {

struct Consent {
  Engine e;
  Preferences& prefs = test::InstallPrefs(e);
  std::vector<std::string> opened;
  GameObject* panel = nullptr;
  GameObject* next = nullptr;
  PrivacyPolicy* policy = nullptr;

  explicit Consent(const char* stored) {
    e.Install(std::make_unique<Application>(e, "com.example.game",
                                            AddressOpener([this](const std::vector<std::string>& argv) {
                                              opened.push_back(argv.back());
                                              return true;
                                            })));
    if (stored) prefs.SetString(keys::PPAccepted, stored);
    Engine::ConstructionScope scope(e);
    panel = &e.CreateObject("ppPanel");
    next = &e.CreateObject("switchScene");
    policy = &e.CreateObject("PrivacyPolicy").AddComponent<PrivacyPolicy>();
    policy->ppPanel = panel;
    policy->switchScene = next;
  }
};

TEST(PrivacyPolicy, TheConsentPanelShowsUntilAcceptanceIsStored) {
  struct Case {
    const char* stored;  // nullptr: a fresh install
    bool asks;
  };
  for (const Case c : {Case{nullptr, true}, Case{"No", true}, Case{"Yes", false}, Case{"Maybe", false}}) {
    Consent s(c.stored);
    EXPECT_EQ(s.panel->activeSelf(), c.asks) << (c.stored ? c.stored : "fresh");
    EXPECT_EQ(s.next->activeSelf(), !c.asks) << (c.stored ? c.stored : "fresh");
  }
}

TEST(PrivacyPolicy, ReadingThePolicyIsNotAcceptingIt) {
  Consent s(nullptr);
  s.policy->PP();
  EXPECT_EQ(s.opened, std::vector<std::string>{GameConstants::_PrivacyPolicy.get()});
  EXPECT_TRUE(s.panel->activeSelf());
  EXPECT_FALSE(s.next->activeSelf());
  EXPECT_FALSE(s.prefs.HasKey(keys::PPAccepted));
  s.policy->PrivacyPolicyAccepted();
  EXPECT_FALSE(s.panel->activeSelf());
  EXPECT_TRUE(s.next->activeSelf());
  EXPECT_EQ(s.prefs.GetString(keys::PPAccepted), "Yes");
}

}  // namespace
}  // namespace ks

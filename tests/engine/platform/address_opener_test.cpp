#include "engine/platform/address_opener.h"

#include <gtest/gtest.h>

#include "engine/platform/application.h"
#include "engine/scene/engine.h"

namespace ks {
namespace {

TEST(AddressOpener, OnlyWebAndStoreSchemesPass) {
  struct Case {
    const char* address;
    bool openable;
  };
  // The scheme matches in either case, but a good scheme is not enough: "https:" has nothing after
  // it, and the last row hides a newline.
  const Case cases[] = {
      {"https://store.example/store/apps/details?id=com.kerbside", true},
      {"http://example.org", true},
      {"market://details?id=com.kerbside", true},
      {"HTTPS://EXAMPLE.ORG", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.org", false},
      {"https:", false},
      {"no-scheme-at-all", false},
      {"", false},
      {"--help", false},
      {"https://example.org/\nrm -rf", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsOpenableAddress(c.address), c.openable) << c.address;
}

TEST(AddressOpener, HandsTheAddressAsOneArgumentToXdgOpen) {
  std::vector<std::vector<std::string>> launched;
  AddressOpener opener([&](const std::vector<std::string>& argv) {
    launched.push_back(argv);
    return true;
  });
  // The space, semicolon, $(...) and quotes would all mean something to a shell, so they must
  // arrive unchanged inside one argument.
  const std::string tricky = "https://example.org/a b;$(touch x)&c='d'";
  EXPECT_TRUE(opener.Open(tricky));
  EXPECT_FALSE(opener.Open("file:///etc/passwd"));
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", tricky}));
}

TEST(Application, RefusedAddressIsLoggedAndNotLaunched) {
  Engine e;
  int launches = 0;
  Application& app = e.Install(std::make_unique<Application>(e, "com.kerbside", AddressOpener([&](const auto&) {
                                                               ++launches;
                                                               return true;
                                                             })));
  app.OpenURL("file:///home");
  EXPECT_EQ(launches, 0);
  EXPECT_TRUE(e.log().Contains("Refused to open an address that is not https, http or market: file:///home"));
  app.OpenURL("market://details?id=com.kerbside");
  EXPECT_EQ(launches, 1);
}

}  // namespace
}  // namespace ks

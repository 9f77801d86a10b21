#include "engine/files/user_dirs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "support/temp_dir.h"

namespace ks {
namespace {

struct PicturesCase {
  const char* what;
  std::map<std::string, std::string> env;  // "@" is the test's folder
  const char* userDirs;                    // contents of @/home/.config/user-dirs.dirs, or nullptr
  std::string expected;
};

TEST(UserDirsTest, PicturesFollowTheVariableThenUserDirsThenTheDefault) {
  const PicturesCase cases[] = {
      {"nothing set: ~/Pictures", {{"HOME", "@/home"}}, nullptr, "@/home/Pictures"},
      {"user-dirs.dirs under $HOME",
       {{"HOME", "@/home"}},
       "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
       "@/home/Bilder"},
      {"user-dirs.dirs with an absolute path", {{"HOME", "@/home"}}, "XDG_PICTURES_DIR=\"/srv/shots\"\n", "/srv/shots"},
      {"user-dirs.dirs with a relative path: ignored",
       {{"HOME", "@/home"}},
       "XDG_PICTURES_DIR=\"shots\"\n",
       "@/home/Pictures"},
      {"the variable wins",
       {{"HOME", "@/home"}, {"XDG_PICTURES_DIR", "/media/pics"}},
       "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
       "/media/pics"},
      {"a relative variable is ignored",
       {{"HOME", "@/home"}, {"XDG_PICTURES_DIR", "pics"}},
       nullptr,
       "@/home/Pictures"},
      {"user-dirs.dirs in XDG_CONFIG_HOME",
       {{"HOME", "@/home"}, {"XDG_CONFIG_HOME", "@/conf"}},
       nullptr,
       "@/conf-pictures"},
      {"no home at all", {}, nullptr, ""},
  };
  for (const PicturesCase& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir tmp;
    auto expand = [&](const std::string& v) { return v.rfind('@', 0) == 0 ? tmp.path().string() + v.substr(1) : v; };
    std::map<std::string, std::string> env;
    for (const auto& [name, value] : c.env) env[name] = expand(value);
    std::filesystem::create_directories(tmp / "home" / ".config");
    std::filesystem::create_directories(tmp / "conf");
    if (c.userDirs) std::ofstream(tmp / "home" / ".config" / "user-dirs.dirs") << c.userDirs;
    std::ofstream(tmp / "conf" / "user-dirs.dirs")
        << "XDG_PICTURES_DIR=\"" << tmp.path().string() << "/conf-pictures\"\n";
    const EnvLookup lookup = [&](const char* name) -> const char* {
      auto it = env.find(name);
      return it == env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(PicturesDir(lookup).string(), expand(c.expected));
  }
}

}  // namespace
}  // namespace ks

/*
 * Checks where the default data and config directories land for given environment variables, and
 * how EnsureDirectory creates a path or reports that it cannot. A table drives the first part:
 * each row sets the variables, calls one function and compares the path. The second part works on
 * real files in a temporary directory.
 */
#include "engine/files/data_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

namespace ks {
namespace {

// Sets environment variables for one test and puts the old values back afterwards.
class EnvGuard {
 public:
  ~EnvGuard() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }
  // A null value removes the variable, while an empty string leaves it set but empty; the table
  // tests these as separate cases.
  void Set(const std::string& name, const std::optional<std::string>& value) {
    const char* old = std::getenv(name.c_str());
    // Copied into a string at once, because setenv and unsetenv may invalidate the pointer that
    // getenv returned.
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// One row: the function under test, the XDG variable it reads, that variable's value, HOME, and
// the path that must come out. An empty expected path stands for no usable directory.
struct XdgCase {
  const char* what;
  std::filesystem::path (*function)();
  const char* variable;
  std::optional<std::string> xdgValue;
  std::optional<std::string> home;
  std::string expected;
};

TEST(DataDirPathsTest, FollowTheXdgRules) {
  const XdgCase cases[] = {
      {"data: absolute XDG value", DefaultDataDir, "XDG_DATA_HOME", "/xdg/data", "/home/p", "/xdg/data/kerbside"},
      {"data: unset", DefaultDataDir, "XDG_DATA_HOME", std::nullopt, "/home/p", "/home/p/.local/share/kerbside"},
      {"data: empty", DefaultDataDir, "XDG_DATA_HOME", "", "/home/p", "/home/p/.local/share/kerbside"},
      {"data: relative", DefaultDataDir, "XDG_DATA_HOME", "rel/data", "/home/p", "/home/p/.local/share/kerbside"},
      {"data: no home either", DefaultDataDir, "XDG_DATA_HOME", std::nullopt, std::nullopt, ""},
      {"config: absolute XDG value", DefaultConfigDir, "XDG_CONFIG_HOME", "/xdg/conf", "/home/p", "/xdg/conf/kerbside"},
      {"config: unset", DefaultConfigDir, "XDG_CONFIG_HOME", std::nullopt, "/home/p", "/home/p/.config/kerbside"},
      {"config: empty", DefaultConfigDir, "XDG_CONFIG_HOME", "", "/home/p", "/home/p/.config/kerbside"},
      {"config: relative", DefaultConfigDir, "XDG_CONFIG_HOME", "conf", "/home/p", "/home/p/.config/kerbside"},
  };
  for (const XdgCase& c : cases) {
    SCOPED_TRACE(c.what);
    EnvGuard env;
    // The other directory's variable must not leak into this one's answer.
    env.Set("XDG_DATA_HOME", std::nullopt);
    env.Set("XDG_CONFIG_HOME", std::nullopt);
    // Has to follow the two clearing calls, or they would wipe the value under test.
    env.Set(c.variable, c.xdgValue);
    env.Set("HOME", c.home);
    EXPECT_EQ(c.function().string(), c.expected);
  }
}

TEST(DataDirPathsTest, EnsureDirectoryCreatesParentsAndRefusesAFileInTheWay) {
  test::TempDir tmp;
  std::string error;
  const std::filesystem::path nested = tmp / "a/b/c";
  ASSERT_TRUE(EnsureDirectory(nested, &error)) << error;
  EXPECT_TRUE(std::filesystem::is_directory(nested));

  std::ofstream(tmp / "plain") << "x";
  // The first path is itself a file; the second needs that file as its parent directory.
  for (const std::filesystem::path& blocked : {tmp / "plain", tmp / "plain/sub"}) {
    SCOPED_TRACE(blocked.string());
    // Without this, the message from the first path could satisfy the check for the second.
    error.clear();
    EXPECT_FALSE(EnsureDirectory(blocked, &error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace ks

#include "engine/files/run_dirs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "support/temp_dir.h"

namespace ks {
namespace {

// Every folder of a run from a table of environments. "@" in a value stands for the test's own
// temporary folder, so the folders can really be made; "@/file" is a plain file, so nothing can
// be made under it (not even by root).
struct DirsCase {
  const char* what;
  std::map<std::string, std::string> env;
  std::string dataDirOption;
  std::string data, config, cache, state;
  int notes;
};

TEST(RunDirsTest, FollowTheBaseDirectoryRulesAndFallBackWithANote) {
  const DirsCase cases[] = {
      {"unset: the defaults under HOME",
       {{"HOME", "@/home"}},
       "",
       "@/home/.local/share/kerbside",
       "@/home/.config/kerbside",
       "@/home/.cache/kerbside",
       "@/home/.local/state/kerbside",
       0},
      {"empty values: the defaults, quietly",
       {{"HOME", "@/home"},
        {"XDG_DATA_HOME", ""},
        {"XDG_CONFIG_HOME", ""},
        {"XDG_CACHE_HOME", ""},
        {"XDG_STATE_HOME", ""}},
       "",
       "@/home/.local/share/kerbside",
       "@/home/.config/kerbside",
       "@/home/.cache/kerbside",
       "@/home/.local/state/kerbside",
       0},
      {"relative values: ignored, one note each",
       {{"HOME", "@/home"},
        {"XDG_DATA_HOME", "d"},
        {"XDG_CONFIG_HOME", "c"},
        {"XDG_CACHE_HOME", "k"},
        {"XDG_STATE_HOME", "s"}},
       "",
       "@/home/.local/share/kerbside",
       "@/home/.config/kerbside",
       "@/home/.cache/kerbside",
       "@/home/.local/state/kerbside",
       4},
      {"absolute values",
       {{"HOME", "@/home"},
        {"XDG_DATA_HOME", "@/d"},
        {"XDG_CONFIG_HOME", "@/c"},
        {"XDG_CACHE_HOME", "@/k"},
        {"XDG_STATE_HOME", "@/s"}},
       "",
       "@/d/kerbside",
       "@/c/kerbside",
       "@/k/kerbside",
       "@/s/kerbside",
       0},
      {"unwritable values: the defaults, one note each",
       {{"HOME", "@/home"}, {"XDG_DATA_HOME", "@/file"}, {"XDG_CACHE_HOME", "@/file"}, {"XDG_STATE_HOME", "@/file"}},
       "",
       "@/home/.local/share/kerbside",
       "@/home/.config/kerbside",
       "@/home/.cache/kerbside",
       "@/home/.local/state/kerbside",
       3},
      {"nothing writable for the cache or the log: the game runs without them",
       {{"HOME", "@/file"}, {"XDG_DATA_HOME", "@/d"}},
       "",
       "@/d/kerbside",
       "@/file/.config/kerbside",
       "",
       "",
       2},
      {"--data-dir keeps the run's data, cache and log under it",
       {{"HOME", "@/home"}, {"XDG_DATA_HOME", "@/d"}, {"XDG_CACHE_HOME", "@/k"}, {"XDG_STATE_HOME", "@/s"}},
       "@/run",
       "@/run",
       "@/home/.config/kerbside",
       "@/run/cache",
       "@/run/state",
       0},
  };
  for (const DirsCase& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir tmp;
    std::ofstream(tmp / "file") << "in the way\n";
    auto expand = [&](const std::string& v) {
      return v.empty() || v[0] != '@' ? v : tmp.path().string() + v.substr(1);
    };
    std::map<std::string, std::string> env;
    for (const auto& [name, value] : c.env) env[name] = expand(value);
    const EnvLookup lookup = [&](const char* name) -> const char* {
      auto it = env.find(name);
      return it == env.end() ? nullptr : it->second.c_str();
    };
    RunDirs dirs;
    std::vector<std::string> notes;
    std::string error;
    ASSERT_TRUE(ResolveRunDirs(expand(c.dataDirOption), lookup, dirs, notes, &error)) << error;
    EXPECT_EQ(dirs.data.string(), expand(c.data));
    EXPECT_EQ(dirs.config.string(), expand(c.config));
    EXPECT_EQ(dirs.cache.string(), expand(c.cache));
    EXPECT_EQ(dirs.state.string(), expand(c.state));
    EXPECT_EQ(static_cast<int>(notes.size()), c.notes) << (notes.empty() ? "" : notes[0]);
    for (const auto* made : {&dirs.data, &dirs.cache, &dirs.state}) {
      if (!made->empty()) {
        EXPECT_TRUE(std::filesystem::is_directory(*made)) << *made;
      }
    }
  }
}

TEST(RunDirsTest, NoDataFolderAtAllIsAFailureWithAReason) {
  test::TempDir tmp;
  std::ofstream(tmp / "file") << "x";
  const std::string file = (tmp / "file").string();
  const EnvLookup lookup = [&](const char* name) -> const char* {
    return std::string(name) == "HOME" || std::string(name) == "XDG_DATA_HOME" ? file.c_str() : nullptr;
  };
  RunDirs dirs;
  std::vector<std::string> notes;
  std::string error;
  EXPECT_FALSE(ResolveRunDirs({}, lookup, dirs, notes, &error));
  EXPECT_NE(error.find("no data directory"), std::string::npos) << error;
  EXPECT_FALSE(ResolveRunDirs(tmp / "file" / "run", lookup, dirs, notes, &error));
}

TEST(RunDirsTest, AnOldCacheInTheDataFolderMovesOnceOrIsRemoved) {
  test::TempDir tmp;
  RunDirs dirs{tmp / "data", {}, tmp / "cache", {}};
  std::filesystem::create_directories(dirs.data / "voices");
  std::filesystem::create_directories(dirs.cache);
  std::ofstream(dirs.data / "voices" / "line.wav") << "pcm";
  std::vector<std::string> notes;
  MoveOldCache(dirs, "voices", notes);
  EXPECT_FALSE(std::filesystem::exists(dirs.data / "voices"));
  EXPECT_TRUE(std::filesystem::exists(dirs.cache / "voices" / "line.wav"));
  ASSERT_EQ(notes.size(), 1u);

  MoveOldCache(dirs, "voices", notes);  // nothing left to move: no second note
  EXPECT_EQ(notes.size(), 1u);

  // A newer cache is already there: the old one is dropped, the newer kept.
  std::filesystem::create_directories(dirs.data / "voices");
  std::ofstream(dirs.data / "voices" / "old.wav") << "old";
  MoveOldCache(dirs, "voices", notes);
  EXPECT_FALSE(std::filesystem::exists(dirs.data / "voices"));
  EXPECT_TRUE(std::filesystem::exists(dirs.cache / "voices" / "line.wav"));
  EXPECT_FALSE(std::filesystem::exists(dirs.cache / "voices" / "old.wav"));
  EXPECT_EQ(notes.size(), 2u);
}

}  // namespace
}  // namespace ks

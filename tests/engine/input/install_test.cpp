// What InstallInput gives each kind of run.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "engine/input/install_input.h"
#include "input_fixture.h"
#include "support/temp_dir.h"

namespace ks::test {
namespace {

// Points XDG_CONFIG_HOME at a folder for one test and puts the old value back afterwards.
class ConfigHome {
 public:
  explicit ConfigHome(const std::filesystem::path& dir) {
    // The text is copied into old_ before setenv runs, because setenv may invalidate the pointer
    // getenv returned.
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_ = old;
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  }
  ~ConfigHome() {
    if (old_) {
      ::setenv("XDG_CONFIG_HOME", old_->c_str(), 1);
    } else {
      ::unsetenv("XDG_CONFIG_HOME");
    }
  }

 private:
  // Empty means the variable was not set at all, which the destructor restores with unsetenv; a
  // variable set to an empty string is put back as one.
  std::optional<std::string> old_;
};

TEST(InputInstall, HeadlessRunsUseNoSdlAndNoPlayerBindings) {
  TempDir dir;
  std::filesystem::create_directories(dir / "kerbside");
  std::ofstream(dir / "kerbside" / "input.json") << R"({"version": 1, "controls": {"Horn": {"bindings": ["key:J"]}}})";
  // Declared after dir and before engine, so the engine goes down first, then the variable is
  // restored, and the folder is deleted last.
  ConfigHome home(dir.path());

  Engine engine;
  Input& input = InstallInput(engine, /*headless=*/true);
  EXPECT_EQ(engine.Get<Input>(), &input);
  EXPECT_TRUE(input.bindingsFile().empty());
  // A device event is the one thing here that could tempt the service to start SDL; the
  // SDL_WasInit check at the end shows that it did not.
  SDL_Event added{};
  added.type = SDL_CONTROLLERDEVICEADDED;
  input.HandlePlatformEvent(added);
  // The file binds Horn to J alone, so a Horn press from H can come only from the built-in
  // bindings.
  input.InjectKey(Key::H, true);
  engine.RunFrames(2);
  EXPECT_TRUE(input.GetButton("Horn"));  // the defaults, not the file
  EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
}

TEST(InputInstall, DesktopRunsReadTheConfigDirectory) {
  TempDir dir;
  std::filesystem::create_directories(dir / "kerbside");
  std::ofstream(dir / "kerbside" / "input.json") << R"({"version": 1, "controls": {"Horn": {"bindings": ["key:J"]}}})";
  ConfigHome home(dir.path());

  Engine engine;
  Input& input = InstallInput(engine, /*headless=*/false);
  EXPECT_EQ(input.bindingsFile(), dir / "kerbside" / "input.json");
  EXPECT_EQ(input.FindControl("Horn")->bindings, std::vector<Binding>{Binding::Of(Key::J)});
}

}  // namespace
}  // namespace ks::test

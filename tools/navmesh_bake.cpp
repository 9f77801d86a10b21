// Bakes the navigation meshes of the shipped towns into a folder the game reads them from, so a
// fresh data directory starts without building one. Each town scene is loaded headless with the
// game's own services, exactly as a run would, and its mesh lands in the folder under the same
// content-hash name the cache uses. Towns with the same navigation input share one file.
//
//   navmesh_bake <out-dir> [<stamp-file>]
//
// Every mesh file already in <out-dir> is removed first, so the folder holds exactly this build's
// meshes. The stamp file, written last, lists the hashes baked, so a build step can depend on it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "app/play_services.h"
#include "content/scenes/scenes.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/navigation.h"
#include "engine/platform/preferences.h"
#include "engine/scene/engine.h"
#include "game/frontend/scene_names.h"
#include "game/progress/game_constants.h"

namespace {

constexpr int kMaxFrames = 10;  // the town builds its mesh on the frame its scene comes in

// Loads `scene` and returns the content hash of the mesh it put on the navigation service; 0 when
// it made none.
uint64_t BakeScene(const char* scene, const std::filesystem::path& outDir) {
  ks::Engine engine{ks::Engine::Options{1, true}};
  engine.Install(std::make_unique<ks::Preferences>(engine, std::make_unique<ks::PrefsStore>(engine.log())));
  ks::InstallPlayServices(engine, outDir, /*headless=*/true);
  ks::Navigation& nav = *engine.Get<ks::Navigation>();
  nav.SetCacheDir(outDir);
  nav.SetBakedDir({});  // always the mesh this build makes, never one baked before
  ks::GameConstants::currentMode = 1;
  ks::RegisterScenes(engine, {scene, nullptr});
  engine.scenes().LoadScene(scene);
  for (int i = 0; i < kMaxFrames && !nav.mesh(); ++i) engine.Step(1.0 / 60.0);
  const uint64_t hash = nav.mesh() ? nav.mesh()->contentHash() : 0;
  engine.Shutdown();
  return hash;
}

std::string Hex(uint64_t v) {
  char s[20];
  std::snprintf(s, sizeof s, "%016llx", static_cast<unsigned long long>(v));
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: navmesh_bake <out-dir> [<stamp-file>]\n";
    return 2;
  }
  const std::filesystem::path outDir = std::filesystem::absolute(argv[1]);
  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  if (ec) {
    std::cerr << "navmesh_bake: cannot make " << outDir.string() << ": " << ec.message() << "\n";
    return 1;
  }

  // Built afresh every time: a change to how meshes are built need not change the input's hash.
  std::vector<std::filesystem::path> old;
  for (const auto& entry : std::filesystem::directory_iterator(outDir, ec))
    if (entry.path().filename().string().rfind("navmesh-", 0) == 0) old.push_back(entry.path());
  for (const auto& file : old) std::filesystem::remove(file, ec);

  std::set<uint64_t> hashes;
  for (const char* scene : {ks::scenes::CityDay, ks::scenes::CityNight}) {
    const uint64_t hash = BakeScene(scene, outDir);
    if (hash == 0 || !ks::NavMesh::LoadCache(ks::NavMesh::CacheFile(outDir, hash), hash)) {
      std::cerr << "navmesh_bake: " << scene << " left no usable navigation mesh\n";
      return 1;
    }
    std::cout << "navmesh_bake: " << scene << " " << Hex(hash) << "\n";
    hashes.insert(hash);
  }

  if (argc == 3) {
    const std::filesystem::path stamp = argv[2];
    std::ofstream out(stamp, std::ios::trunc);
    for (uint64_t h : hashes) out << Hex(h) << "\n";
    if (!(out << std::flush)) {
      std::cerr << "navmesh_bake: cannot write " << stamp.string() << "\n";
      return 1;
    }
  }
  return 0;
}

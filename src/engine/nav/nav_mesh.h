#pragma once
// A navigation mesh built with Recast from a triangle soup with a named area per triangle, and
// cached: BuildOrLoad builds once per content hash and keeps the Detour data in a cache folder
// (the data directory's "navmesh" folder, say), so a city's mesh is built on its first run only.
// The shipped town's meshes are baked at build time into files of the same form and name, which
// BuildOrLoad reads when the cache has none.
//
// Cache file (little-endian): "KSNAVMSH", format version u32, content hash u64, payload size u64,
// FNV-1a 64 of the payload, then the payload: the Detour mesh parameters (origin, tile size,
// tile and polygon limits) and each tile's bytes with its size. A file that is short, too large,
// of another version or hash, whose checksum does not match or whose tiles do not add up is set
// aside as "<file>.bad" and rebuilt.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace ks {

class Log;

struct NavMeshBuildSettings {
  float cellSize = 0.3f;                // m, horizontal voxel size
  float cellHeight = 0.1f;              // m, vertical voxel size (mesh heights sit up to one above the ground)
  float agentRadius = 0.3f;             // m, how far the mesh keeps from walls and drops
  float agentHeight = 1.8f;             // m, the clearance a walkable cell needs
  float agentMaxClimb = 0.35f;          // m, steps (kerbs) that still connect
  float agentMaxSlope = 45.0f;          // degrees
  int tileSize = 0;                     // cells per tile side; 0 builds one tile for the whole mesh
  float maxEdgeLength = 0.0f;           // m, longest polygon edge along a border; 0 = no limit
  float maxSimplificationError = 1.3f;  // cells, how far a border may stray from the voxels
  float minRegionSize = 2.4f;           // m, islands smaller than this square are dropped
  float mergeRegionSize = 6.0f;         // m, regions smaller than this square merge into others
  float detailSampleDistance = 1.8f;    // m; 0 follows polygon heights only (no detail mesh)
  float detailSampleMaxError = 0.05f;   // m, below one voxel so kerbs show in the heights
};

// The geometry to build from. Winding does not matter: a triangle is walkable when it is flat
// enough seen from either side.
struct NavMeshBuildInput {
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;  // three per triangle
  std::vector<uint8_t> areas;     // one NavAreas index per triangle
  NavMeshBuildSettings settings;

  void AddTriangle(Vec3 a, Vec3 b, Vec3 c, int area);
  // A flat rectangle from (x0, z0) to (x1, z1) at height y, as two triangles.
  void AddRect(float x0, float z0, float x1, float z1, float y, int area);
  // Hash of everything the built mesh depends on (geometry, areas by name, settings, format).
  uint64_t ContentHash() const;
  // False with a one-line reason when indices or areas do not fit the vertices and triangles.
  bool Validate(std::string* error) const;
};

class NavMesh {
 public:
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Builds from the input; nullptr (with a log line) when the input is invalid or nothing is walkable.
  static std::shared_ptr<NavMesh> Build(const NavMeshBuildInput& input, Log& log);
  // Loads the cached mesh for this input's content hash from `cacheDir`, else the one baked into
  // `bakedDir` (the meshes shipped with the game, never written), else builds it and writes the
  // cache (to a temporary file renamed into place). An empty `cacheDir` only builds; an unusable
  // cached file is logged and set aside (".bad"), an unusable baked one logged and passed over.
  static std::shared_ptr<NavMesh> BuildOrLoad(const NavMeshBuildInput& input, const std::filesystem::path& cacheDir,
                                              Log& log, const std::filesystem::path& bakedDir = {});
  // The cache file BuildOrLoad uses for a content hash.
  static std::filesystem::path CacheFile(const std::filesystem::path& cacheDir, uint64_t contentHash);
  // Reads one cache file made for `contentHash`; nullptr for a missing, damaged or other mesh's
  // file, with the reason in `why`. Every tile is checked before Detour sees it.
  static std::shared_ptr<NavMesh> LoadCache(const std::filesystem::path& file, uint64_t contentHash,
                                            std::string* why = nullptr);
  // A cache file's bytes: the header with its checksum, then `payload` (parameters and tiles).
  static std::vector<unsigned char> CacheFileBytes(uint64_t contentHash, const std::vector<unsigned char>& payload);

  uint64_t contentHash() const { return contentHash_; }
  // Read from a file instead of built: the cache or, with loadedFromBaked too, the baked folder.
  bool loadedFromCache() const { return loadedFromCache_; }
  bool loadedFromBaked() const { return loadedFromBaked_; }
  int tileCount() const;
  int polygonCount() const;
  // The walkable-clearance settings the mesh was built with (agents larger than this still path).
  float agentRadius() const { return agentRadius_; }

  struct Impl;  // Detour lives behind this
  Impl& impl() const { return *impl_; }

 private:
  NavMesh();
  std::unique_ptr<Impl> impl_;
  uint64_t contentHash_ = 0;
  bool loadedFromCache_ = false;
  bool loadedFromBaked_ = false;
  float agentRadius_ = 0.3f;
};

}  // namespace ks

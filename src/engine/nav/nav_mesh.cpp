#include "engine/nav/nav_mesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/core/log.h"
#include "engine/files/data_paths.h"
#include "engine/nav/nav_areas.h"
#include "engine/nav/nav_detail.h"
#include "engine/nav/nav_tile_check.h"

namespace ks {
namespace {

// Goes into both the file header and ContentHash, so raising it gives files new names and turns
// older ones away.
constexpr uint32_t kFormatVersion = 1;
constexpr char kMagic[8] = {'K', 'S', 'N', 'A', 'V', 'M', 'S', 'H'};
// The largest file LoadCache will read into memory, 268435456 bytes; a bigger one counts as
// unusable.
constexpr uint64_t kMaxCacheBytes = 256ull << 20;
constexpr int kMaxVertsPerPoly = 6;

// A running 64-bit hash whose product is meant to wrap. Byte order matters, but splitting the same
// bytes over several calls does not change the result.
struct Fnv {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
      h ^= p[i];
      h *= 1099511628211ull;
    }
  }
  // Hashes the object's raw bytes, so T must have no padding or pointers.
  template <class T>
  void Value(const T& v) {
    Bytes(&v, sizeof v);
  }
};

uint64_t Checksum(const std::vector<unsigned char>& bytes) {
  Fnv f;
  f.Bytes(bytes.data(), bytes.size());
  return f.h;
}

// Frees Recast's intermediate results of one tile however the build ends.
struct TileScratch {
  rcHeightfield* hf = nullptr;
  rcCompactHeightfield* chf = nullptr;
  rcContourSet* cset = nullptr;
  rcPolyMesh* pmesh = nullptr;
  rcPolyMeshDetail* dmesh = nullptr;
  // Recast's free functions accept null, so stages a tile never reached need no test.
  ~TileScratch() {
    rcFreeHeightField(hf);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
  }
};

// The whole input in the form Recast takes, made once and shared by all tiles. triMin and triMax
// hold an x, z pair per triangle, at t * 2 and t * 2 + 1.
struct Geometry {
  std::vector<float> verts;
  std::vector<int> tris;
  std::vector<unsigned char> areas;   // Recast area: NavAreas index + 1 (0 is Recast's "nothing")
  std::vector<float> triMin, triMax;  // per-triangle xz bounds
  float bmin[3], bmax[3];
};

// Needs validated input: vertices and areas are indexed here without checks.
Geometry Prepare(const NavMeshBuildInput& in) {
  Geometry g;
  g.verts.reserve(in.vertices.size() * 3);
  for (Vec3 v : in.vertices) g.verts.insert(g.verts.end(), {v.x, v.y, v.z});
  g.tris.assign(in.indices.begin(), in.indices.end());
  const size_t nt = in.indices.size() / 3;
  g.areas.resize(nt);
  g.triMin.resize(nt * 2);
  g.triMax.resize(nt * 2);
  // The steepest slope allowed, as the height of a unit normal. A limit of 60 degrees gives 0.5,
  // so a normal with y 0.7 passes and one with 0.3 does not.
  const float minUp = std::cos(glm::radians(in.settings.agentMaxSlope));
  for (size_t t = 0; t < nt; ++t) {
    const Vec3 a = in.vertices[in.indices[t * 3]], b = in.vertices[in.indices[t * 3 + 1]],
               c = in.vertices[in.indices[t * 3 + 2]];
    const Vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // The length test keeps a triangle without area from dividing by zero. The absolute value
    // makes the winding irrelevant, so a floor listed clockwise is still walkable.
    const bool flat = len > 1e-9f && std::fabs(n.y) / len >= minUp;
    g.areas[t] = flat ? static_cast<unsigned char>(in.areas[t] + 1) : RC_NULL_AREA;
    g.triMin[t * 2] = std::min({a.x, b.x, c.x});
    g.triMin[t * 2 + 1] = std::min({a.z, b.z, c.z});
    g.triMax[t * 2] = std::max({a.x, b.x, c.x});
    g.triMax[t * 2 + 1] = std::max({a.z, b.z, c.z});
  }
  rcCalcBounds(g.verts.data(), static_cast<int>(in.vertices.size()), g.bmin, g.bmax);
  return g;
}

// Builds the Detour data of one tile; empty when the tile holds nothing walkable.
std::vector<unsigned char> BuildTile(rcContext& ctx, const Geometry& g, const NavMeshBuildSettings& s, int tx, int tz,
                                     const float* tileMin, const float* tileMax, int borderCells, bool* failed) {
  // An empty result alone means the tile has nothing to walk on. Only when failed is set as well
  // did a Recast or Detour step break, and Build then gives up on the whole mesh.
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Rounded against the agent: height and radius up, climb down. With cells 0.5 high, a height of
  // 1.75 takes 4 cells and a climb of 0.75 only 1.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = s.maxEdgeLength > 0.0f ? static_cast<int>(s.maxEdgeLength / s.cellSize) : 0;
  cfg.maxSimplificationError = s.maxSimplificationError;
  // The settings give a region's side length, while Recast wants its area in cells: a side of 2
  // with cells of 0.25 gives 8 * 8 = 64.
  cfg.minRegionArea = static_cast<int>(std::pow(s.minRegionSize / s.cellSize, 2.0f));
  cfg.mergeRegionArea = static_cast<int>(std::pow(s.mergeRegionSize / s.cellSize, 2.0f));
  cfg.maxVertsPerPoly = kMaxVertsPerPoly;
  // Sampling finer than 0.9 of a cell is turned into 0, which skips the detail mesh step below.
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f * s.cellSize ? 0.0f : s.detailSampleDistance;
  cfg.detailSampleMaxError = s.detailSampleMaxError;
  cfg.borderSize = borderCells;
  rcVcopy(cfg.bmin, tileMin);
  rcVcopy(cfg.bmax, tileMax);
  // The tile is grown on x and z so that its neighbours' ground takes part. Without this, erosion
  // would eat into the ground along each tile edge and adjoining tiles would not meet.
  cfg.bmin[0] -= borderCells * cfg.cs;
  cfg.bmin[2] -= borderCells * cfg.cs;
  cfg.bmax[0] += borderCells * cfg.cs;
  cfg.bmax[2] += borderCells * cfg.cs;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  TileScratch t;
  t.hf = rcAllocHeightfield();
  if (!t.hf || !rcCreateHeightfield(&ctx, *t.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    *failed = true;
    return {};
  }
  // Only the triangles that reach into this tile (with its border).
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  const size_t nt = g.areas.size();
  for (size_t i = 0; i < nt; ++i) {
    // Triangles too steep to walk on are left out altogether, so walls put nothing solid into the
    // heightfield.
    if (g.areas[i] == RC_NULL_AREA) continue;
    // Bounds that only touch count as inside, so a triangle on a shared edge goes into both tiles.
    if (g.triMax[i * 2] < cfg.bmin[0] || g.triMin[i * 2] > cfg.bmax[0] || g.triMax[i * 2 + 1] < cfg.bmin[2] ||
        g.triMin[i * 2 + 1] > cfg.bmax[2])
      continue;
    tris.insert(tris.end(), {g.tris[i * 3], g.tris[i * 3 + 1], g.tris[i * 3 + 2]});
    areas.push_back(g.areas[i]);
  }
  if (areas.empty()) return {};
  // Where surfaces overlap within walkableClimb of each other, Recast keeps the higher area
  // number: a crossing (3) laid over a road (2) stays a crossing.
  if (!rcRasterizeTriangles(&ctx, g.verts.data(), static_cast<int>(g.verts.size() / 3), tris.data(), areas.data(),
                            static_cast<int>(areas.size()), *t.hf, cfg.walkableClimb)) {
    *failed = true;
    return {};
  }
  // This filter can make spans walkable again, so it has to run before the ledge filter or it
  // would undo that one's work.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *t.hf);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *t.hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *t.hf);
  t.chf = rcAllocCompactHeightfield();
  // Each step needs the one before it. Erosion pulls the ground back by the agent's radius, so a
  // path for its centre keeps its body clear of edges; the regions then grow from the distance
  // field of what is left.
  if (!t.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *t.hf, *t.chf) ||
      !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *t.chf) || !rcBuildDistanceField(&ctx, *t.chf) ||
      !rcBuildRegions(&ctx, *t.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
    *failed = true;
    return {};
  }
  t.cset = rcAllocContourSet();
  if (!t.cset || !rcBuildContours(&ctx, *t.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *t.cset)) {
    *failed = true;
    return {};
  }
  // Erosion can remove a narrow strip entirely; that makes an empty tile, not a failure.
  if (t.cset->nconts == 0) return {};
  t.pmesh = rcAllocPolyMesh();
  if (!t.pmesh || !rcBuildPolyMesh(&ctx, *t.cset, cfg.maxVertsPerPoly, *t.pmesh)) {
    *failed = true;
    return {};
  }
  // Without detail samples Detour makes the detail triangles from the polygons itself.
  if (cfg.detailSampleDist > 0.0f) {
    t.dmesh = rcAllocPolyMeshDetail();
    if (!t.dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *t.pmesh, *t.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *t.dmesh)) {
      *failed = true;
      return {};
    }
  }
  if (t.pmesh->npolys == 0) return {};
  // Takes off the 1 that Prepare added, so Detour stores plain NavAreas indices. The flags must be
  // filled in too: Detour's filters pass a polygon only if it shares a flag bit with them.
  for (int i = 0; i < t.pmesh->npolys; ++i) {
    const int area = t.pmesh->areas[i] - 1;
    t.pmesh->areas[i] = static_cast<unsigned char>(area);
    t.pmesh->flags[i] = NavAreas::FlagsOf(area);
  }

  dtNavMeshCreateParams p{};
  p.verts = t.pmesh->verts;
  p.vertCount = t.pmesh->nverts;
  p.polys = t.pmesh->polys;
  p.polyAreas = t.pmesh->areas;
  p.polyFlags = t.pmesh->flags;
  p.polyCount = t.pmesh->npolys;
  p.nvp = t.pmesh->nvp;
  if (t.dmesh) {
    p.detailMeshes = t.dmesh->meshes;
    p.detailVerts = t.dmesh->verts;
    p.detailVertsCount = t.dmesh->nverts;
    p.detailTris = t.dmesh->tris;
    p.detailTriCount = t.dmesh->ntris;
  }
  // Detour takes the agent's sizes in world units, not in the cell counts used by cfg.
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.agentMaxClimb;
  p.tileX = tx;
  p.tileY = tz;
  // Recast has already taken the border off these bounds, so they are the tile's own and not those
  // in cfg.
  rcVcopy(p.bmin, t.pmesh->bmin);
  rcVcopy(p.bmax, t.pmesh->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&p, &data, &size)) {
    *failed = true;
    return {};
  }
  // The block belongs to Detour's allocator, so it is copied out and given back through dtFree.
  std::vector<unsigned char> out(data, data + size);
  dtFree(data);
  return out;
}

// Adds a checked copy of the tile bytes to the mesh (Detour frees its copy with the mesh).
bool AddTile(dtNavMesh& mesh, const unsigned char* bytes, size_t size, std::string* why) {
  if (size < sizeof(dtMeshHeader) || size > static_cast<size_t>(INT32_MAX)) {
    *why = "a tile has an impossible size";
    return false;
  }
  auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(size), DT_ALLOC_PERM));
  if (!data) {
    *why = "out of memory";
    return false;
  }
  std::memcpy(data, bytes, size);
  if (!NavTileIsSound(data, size, mesh.getParams()->maxPolys, why)) {
    dtFree(data);
    return false;
  }
  if (dtStatusFailed(mesh.addTile(data, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr))) {
    dtFree(data);
    *why = "Detour refused a tile";
    return false;
  }
  return true;
}

// The smallest power of two not below v: 6 gives 8, 8 stays 8, and 0 gives 1.
unsigned NextPow2(unsigned v) {
  unsigned p = 1;
  while (p < v) p <<= 1;
  return p;
}

int Log2(unsigned pow2) {
  int bits = 0;
  while ((1u << bits) < pow2) ++bits;
  return bits;
}

// Mesh parameters Detour's init accepts without failing halfway: it cannot be freed then. The
// tile and polygon bits must leave at least 10 of a reference's 32 for the salt.
bool ParamsAreSound(const dtNavMeshParams& p) {
  constexpr int kMaxTiles = 1 << 16;
  if (p.maxTiles <= 0 || p.maxTiles > kMaxTiles || p.maxPolys <= 0 || p.maxPolys > kMaxTiles) return false;
  if (Log2(NextPow2(static_cast<unsigned>(p.maxTiles))) + Log2(NextPow2(static_cast<unsigned>(p.maxPolys))) > 22)
    return false;
  for (float v : {p.orig[0], p.orig[1], p.orig[2]})
    if (!std::isfinite(v)) return false;
  return std::isfinite(p.tileWidth) && p.tileWidth > 0 && std::isfinite(p.tileHeight) && p.tileHeight > 0;
}

// Appends/reads plain values of the payload.
template <class T>
void Put(std::vector<unsigned char>& out, const T& v) {
  // Copies raw memory, so T must be trivially copyable, and the files carry this build's byte
  // order and struct layout.
  const auto* p = reinterpret_cast<const unsigned char*>(&v);
  out.insert(out.end(), p, p + sizeof v);
}

// A cursor over bytes it does not own. Get either fills v and moves on, or returns false and
// changes nothing. It copies with memcpy because a value may lie at an unaligned address.
struct Reader {
  const unsigned char* p;
  size_t left;
  template <class T>
  bool Get(T& v) {
    if (left < sizeof v) return false;
    std::memcpy(&v, p, sizeof v);
    p += sizeof v;
    left -= sizeof v;
    return true;
  }
};

}  // namespace

// ---- Build input ----

void NavMeshBuildInput::AddTriangle(Vec3 a, Vec3 b, Vec3 c, int area) {
  // Each triangle brings its own three vertices: with 4 already present, its indices are 4, 5 and
  // 6. The area is cut to one byte, so -1 becomes 255, which Validate rejects as unknown.
  const auto base = static_cast<uint32_t>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c});
  indices.insert(indices.end(), {base, base + 1, base + 2});
  areas.push_back(static_cast<uint8_t>(area));
}

void NavMeshBuildInput::AddRect(float x0, float z0, float x1, float z1, float y, int area) {
  const auto base = static_cast<uint32_t>(vertices.size());
  // With x0 < x1 and z0 < z1 this order makes both triangles face up. They share the diagonal from
  // the first corner to the third.
  vertices.insert(vertices.end(), {Vec3(x0, y, z0), Vec3(x0, y, z1), Vec3(x1, y, z1), Vec3(x1, y, z0)});
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  areas.insert(areas.end(), {static_cast<uint8_t>(area), static_cast<uint8_t>(area)});
}

// Covers the order as well as the content: the same triangles added in another order give another
// hash, and so another cache file.
uint64_t NavMeshBuildInput::ContentHash() const {
  Fnv f;
  f.Value(kFormatVersion);
  const NavMeshBuildSettings& s = settings;
  for (float v :
       {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.maxEdgeLength,
        s.maxSimplificationError, s.minRegionSize, s.mergeRegionSize, s.detailSampleDistance, s.detailSampleMaxError})
    f.Value(v);
  f.Value(s.tileSize);
  // The counts go in first, so bytes can't pass from one array to the next and still hash alike.
  f.Value(vertices.size());
  f.Bytes(vertices.data(), vertices.size() * sizeof(Vec3));
  f.Value(indices.size());
  f.Bytes(indices.data(), indices.size() * sizeof(uint32_t));
  // Areas by name and by the mask bits they answer to, so the hash follows the registry.
  for (uint8_t a : areas) {
    f.Bytes(NavAreas::NameOf(a).data(), NavAreas::NameOf(a).size());
    f.Value(NavAreas::FlagsOf(a));
  }
  return f.h;
}

// The text is written only on failure, and error may be null. Build and BuildOrLoad both call this
// before anything indexes the arrays.
bool NavMeshBuildInput::Validate(std::string* error) const {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return false;
  };
  if (indices.size() % 3 != 0) return fail("index count is not a multiple of 3");
  if (areas.size() != indices.size() / 3) return fail("one area per triangle is needed");
  if (indices.empty()) return fail("no triangles");
  for (uint32_t i : indices)
    if (i >= vertices.size()) return fail("an index points past the vertices");
  // A registered area has at least its own bit, so 0 can only mean an index nobody registered.
  for (uint8_t a : areas)
    if (NavAreas::FlagsOf(a) == 0) return fail("a triangle names an unknown area");
  for (Vec3 v : vertices)
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return fail("a vertex is not finite");
  const NavMeshBuildSettings& s = settings;
  // Written as negated comparisons so that NaN fails them too.
  if (!(s.cellSize > 0.01f) || !(s.cellHeight > 0.01f) || s.tileSize < 0 || !(s.agentHeight > 0.0f) ||
      !(s.agentRadius >= 0.0f))
    return fail("build settings out of range");
  return true;
}

// ---- NavMesh ----

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;

int NavMesh::tileCount() const {
  const dtNavMesh* m = impl_->mesh;
  int n = 0;
  // Detour's tile slots need not all be in use; a free one has no header. Without a mesh the loop
  // does not run and the count is 0.
  for (int i = 0; m && i < m->getMaxTiles(); ++i)
    if (const dtMeshTile* t = m->getTile(i); t && t->header) ++n;
  return n;
}

int NavMesh::polygonCount() const {
  const dtNavMesh* m = impl_->mesh;
  int n = 0;
  for (int i = 0; m && i < m->getMaxTiles(); ++i)
    if (const dtMeshTile* t = m->getTile(i); t && t->header) n += t->header->polyCount;
  return n;
}

std::shared_ptr<NavMesh> NavMesh::Build(const NavMeshBuildInput& input, Log& log) {
  std::string why;
  if (!input.Validate(&why)) {
    log.Error("NavMesh: cannot build: " + why);
    return nullptr;
  }
  const NavMeshBuildSettings& s = input.settings;
  const Geometry g = Prepare(input);
  rcContext ctx(false);

  int gw = 0, gh = 0;
  rcCalcGridSize(g.bmin, g.bmax, s.cellSize, &gw, &gh);
  const bool tiled = s.tileSize > 0;
  const int tileCells = tiled ? s.tileSize : std::max(gw, gh);
  const float tileWorld = tileCells * s.cellSize;
  const int tilesX = tiled ? (gw + tileCells - 1) / tileCells : 1;
  const int tilesZ = tiled ? (gh + tileCells - 1) / tileCells : 1;
  const int border = tiled ? static_cast<int>(std::ceil(s.agentRadius / s.cellSize)) + 3 : 0;

  std::vector<std::vector<unsigned char>> tiles;
  int maxPolys = 1;
  bool failed = false;
  for (int z = 0; z < tilesZ && !failed; ++z)
    for (int x = 0; x < tilesX && !failed; ++x) {
      float tmin[3] = {g.bmin[0] + x * tileWorld, g.bmin[1], g.bmin[2] + z * tileWorld};
      float tmax[3] = {tiled ? g.bmin[0] + (x + 1) * tileWorld : g.bmax[0], g.bmax[1],
                       tiled ? g.bmin[2] + (z + 1) * tileWorld : g.bmax[2]};
      auto data = BuildTile(ctx, g, s, x, z, tmin, tmax, border, &failed);
      if (data.empty()) continue;
      maxPolys = std::max(maxPolys, reinterpret_cast<const dtMeshHeader*>(data.data())->polyCount);
      tiles.push_back(std::move(data));
    }
  if (failed) {
    log.Error("NavMesh: Recast could not build the mesh (out of memory or bad geometry)");
    return nullptr;
  }
  if (tiles.empty()) {
    log.Error("NavMesh: nothing walkable in the input");
    return nullptr;
  }

  std::shared_ptr<NavMesh> mesh(new NavMesh());
  dtNavMeshParams params{};
  rcVcopy(params.orig, g.bmin);
  params.tileWidth = tileWorld;
  params.tileHeight = tileWorld;
  params.maxTiles = static_cast<int>(NextPow2(static_cast<unsigned>(tilesX * tilesZ)));
  params.maxPolys = static_cast<int>(NextPow2(static_cast<unsigned>(maxPolys)));
  mesh->impl_->mesh = dtAllocNavMesh();
  if (!mesh->impl_->mesh || dtStatusFailed(mesh->impl_->mesh->init(&params))) {
    log.Error("NavMesh: the mesh is too large for Detour's polygon references");
    return nullptr;
  }
  for (const auto& t : tiles)
    if (std::string refused; !AddTile(*mesh->impl_->mesh, t.data(), t.size(), &refused)) {
      log.Error("NavMesh: a built tile was refused: " + refused);
      return nullptr;
    }
  mesh->contentHash_ = input.ContentHash();
  mesh->agentRadius_ = s.agentRadius;
  return mesh;
}

// The hash is padded to 16 hex digits, so 0x1a2b gives navmesh-0000000000001a2b.bin. Cached and
// shipped files share this naming.
std::filesystem::path NavMesh::CacheFile(const std::filesystem::path& cacheDir, uint64_t contentHash) {
  char name[40];
  std::snprintf(name, sizeof name, "navmesh-%016llx.bin", static_cast<unsigned long long>(contentHash));
  return cacheDir / name;
}

std::shared_ptr<NavMesh> NavMesh::BuildOrLoad(const NavMeshBuildInput& input, const std::filesystem::path& cacheDir,
                                              Log& log, const std::filesystem::path& bakedDir) {
  std::string why;
  if (!input.Validate(&why)) {
    log.Error("NavMesh: cannot build: " + why);
    return nullptr;
  }
  const uint64_t hash = input.ContentHash();
  const std::filesystem::path file = cacheDir.empty() ? std::filesystem::path() : CacheFile(cacheDir, hash);
  std::error_code ec;
  auto adopt = [&](std::shared_ptr<NavMesh> loaded, bool baked) {
    loaded->contentHash_ = hash;
    loaded->agentRadius_ = input.settings.agentRadius;
    loaded->loadedFromCache_ = true;
    loaded->loadedFromBaked_ = baked;
    return loaded;
  };
  if (!file.empty() && std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
    if (std::shared_ptr<NavMesh> loaded = LoadCache(file, hash, &why)) return adopt(std::move(loaded), false);
    // Kept for a look, out of the way of the rebuilt file.
    const std::filesystem::path aside = file.string() + ".bad";
    std::filesystem::rename(file, aside, ec);
    log.Warning("NavMesh: cache file " + file.filename().string() + " is unusable (" + why + "); " +
                (ec ? "could not set it aside: " + ec.message() : "set it aside as " + aside.filename().string()) +
                ", rebuilding");
  }
  // The meshes shipped with the game: only read, so a damaged one costs a build, never the file.
  if (!bakedDir.empty()) {
    const std::filesystem::path baked = CacheFile(bakedDir, hash);
    if (std::filesystem::exists(baked, ec)) {
      if (std::shared_ptr<NavMesh> loaded = LoadCache(baked, hash, &why)) return adopt(std::move(loaded), true);
      log.Warning("NavMesh: shipped mesh " + baked.filename().string() + " is unusable (" + why + "), building");
    }
  }
  std::shared_ptr<NavMesh> built = Build(input, log);
  if (!built || file.empty()) return built;

  // Payload: mesh parameters, then every tile.
  const dtNavMesh& m = *built->impl_->mesh;
  std::vector<unsigned char> payload;
  const dtNavMeshParams* params = m.getParams();
  Put(payload, *params);
  std::vector<const dtMeshTile*> tiles;
  for (int i = 0; i < m.getMaxTiles(); ++i)
    if (const dtMeshTile* t = m.getTile(i); t && t->header && t->dataSize > 0) tiles.push_back(t);
  Put(payload, static_cast<uint32_t>(tiles.size()));
  for (const dtMeshTile* t : tiles) {
    Put(payload, static_cast<uint32_t>(t->dataSize));
    payload.insert(payload.end(), t->data, t->data + t->dataSize);
  }
  const std::vector<unsigned char> bytes = CacheFileBytes(hash, payload);

  if (std::string why; !EnsureDirectory(cacheDir, &why)) {
    log.Warning("NavMesh: no cache folder: " + why);
    return built;
  }
  const std::filesystem::path tmp = file.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      log.Warning("NavMesh: could not write the cache file " + tmp.filename().string());
      std::filesystem::remove(tmp, ec);
      return built;
    }
  }
  std::filesystem::rename(tmp, file, ec);
  if (ec) {
    log.Warning("NavMesh: could not move the cache file into place: " + ec.message());
    std::filesystem::remove(tmp, ec);
  }
  return built;
}

std::vector<unsigned char> NavMesh::CacheFileBytes(uint64_t contentHash, const std::vector<unsigned char>& payload) {
  std::vector<unsigned char> bytes(kMagic, kMagic + sizeof kMagic);
  Put(bytes, kFormatVersion);
  Put(bytes, contentHash);
  Put(bytes, static_cast<uint64_t>(payload.size()));
  Put(bytes, Checksum(payload));
  bytes.insert(bytes.end(), payload.begin(), payload.end());
  return bytes;
}

std::shared_ptr<NavMesh> NavMesh::LoadCache(const std::filesystem::path& file, uint64_t hash, std::string* why) {
  std::string ignored;
  if (!why) why = &ignored;
  auto fail = [why](const char* reason) {
    *why = reason;
    return nullptr;
  };
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return fail("not a regular file");
  const uintmax_t size = std::filesystem::file_size(file, ec);
  constexpr size_t kHeader = sizeof kMagic + sizeof(uint32_t) + 3 * sizeof(uint64_t);
  if (ec || size < kHeader) return fail("too short");
  if (size > kMaxCacheBytes) return fail("too large");
  std::vector<unsigned char> bytes(static_cast<size_t>(size));
  {
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
      return fail("could not be read");
  }
  if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return fail("not a navigation mesh");
  Reader r{bytes.data() + sizeof kMagic, bytes.size() - sizeof kMagic};
  uint32_t version = 0;
  uint64_t fileHash = 0, payloadSize = 0, checksum = 0;
  if (!r.Get(version) || !r.Get(fileHash) || !r.Get(payloadSize) || !r.Get(checksum)) return fail("too short");
  if (version != kFormatVersion) return fail("another format version");
  if (fileHash != hash) return fail("made for other geometry");
  if (payloadSize != r.left) return fail("cut short or overlong");
  {
    Fnv f;
    f.Bytes(r.p, r.left);
    if (f.h != checksum) return fail("checksum mismatch");
  }
  dtNavMeshParams params{};
  uint32_t tileCount = 0;
  if (!r.Get(params) || !r.Get(tileCount)) return fail("too short");
  if (!ParamsAreSound(params) || static_cast<uint32_t>(params.maxTiles) < tileCount)
    return fail("mesh limits out of range");
  std::shared_ptr<NavMesh> mesh(new NavMesh());
  Impl& impl = *mesh->impl_;
  impl.mesh = dtAllocNavMesh();
  if (!impl.mesh || dtStatusFailed(impl.mesh->init(&params))) return fail("mesh limits refused");
  for (uint32_t i = 0; i < tileCount; ++i) {
    uint32_t tileSize = 0;
    if (!r.Get(tileSize) || tileSize > r.left) return fail("a tile is cut short");
    if (!AddTile(*impl.mesh, r.p, tileSize, why)) return nullptr;
    r.p += tileSize;
    r.left -= tileSize;
  }
  if (r.left != 0) return fail("bytes after the last tile");
  return mesh;
}

}  // namespace ks

#include "engine/nav/nav_tile_check.h"

#include <DetourNavMesh.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace ks {

namespace {

constexpr uint64_t Align4(uint64_t n) { return (n + 3) & ~uint64_t{3}; }

bool Fail(std::string* why, const char* reason) {
  if (why) *why = reason;
  return false;
}

bool AllFinite(const float* v, uint64_t n) {
  for (uint64_t i = 0; i < n; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}

// The arrays of one tile, in the order and with the padding addTile uses.
struct TileLayout {
  const dtMeshHeader* header;
  const float* verts;
  const dtPoly* polys;
  const dtPolyDetail* detailMeshes;
  const float* detailVerts;
  const unsigned char* detailTris;
  const dtBVNode* bvTree;
  const dtOffMeshConnection* offMeshCons;
};

bool CheckPolys(const TileLayout& t, std::string* why) {
  const dtMeshHeader& h = *t.header;
  for (int i = 0; i < h.polyCount; ++i) {
    const dtPoly& p = t.polys[i];
    const bool offMesh = p.getType() == DT_POLYTYPE_OFFMESH_CONNECTION;
    if (offMesh != (i >= h.offMeshBase)) return Fail(why, "a polygon's type does not match its place");
    if (p.vertCount < (offMesh ? 2 : 3) || p.vertCount > DT_VERTS_PER_POLYGON)
      return Fail(why, "a polygon has a wrong number of corners");
    for (int j = 0; j < p.vertCount; ++j) {
      if (p.verts[j] >= h.vertCount) return Fail(why, "a polygon corner points past the vertices");
      const unsigned short nei = p.neis[j];
      if (!(nei & DT_EXT_LINK) && nei > h.polyCount) return Fail(why, "a polygon neighbour points past the polygons");
    }
    if (offMesh) continue;
    const dtPolyDetail& d = t.detailMeshes[i];
    if (uint64_t{d.vertBase} + d.vertCount > static_cast<uint64_t>(h.detailVertCount) ||
        uint64_t{d.triBase} + d.triCount > static_cast<uint64_t>(h.detailTriCount))
      return Fail(why, "a detail mesh points past the detail arrays");
    for (unsigned k = 0; k < d.triCount; ++k) {
      const unsigned char* tri = &t.detailTris[(uint64_t{d.triBase} + k) * 4];
      for (int c = 0; c < 3; ++c)
        if (tri[c] >= p.vertCount + d.vertCount) return Fail(why, "a detail triangle points past its vertices");
    }
  }
  return true;
}

bool CheckRest(const TileLayout& t, std::string* why) {
  const dtMeshHeader& h = *t.header;
  for (int i = 0; i < h.bvNodeCount; ++i) {
    const int index = t.bvTree[i].i;
    // A leaf names its polygon; an inner node how many nodes to skip, which queries bound by the count.
    if (index >= h.polyCount) return Fail(why, "a bounding-volume leaf points past the polygons");
  }
  for (int i = 0; i < h.offMeshConCount; ++i) {
    const dtOffMeshConnection& c = t.offMeshCons[i];
    if (c.poly != h.offMeshBase + i) return Fail(why, "an off-mesh link names the wrong polygon");
    if (!AllFinite(c.pos, 6) || !std::isfinite(c.rad)) return Fail(why, "an off-mesh link is not finite");
  }
  if (!AllFinite(t.verts, uint64_t{3} * static_cast<uint64_t>(h.vertCount)) ||
      !AllFinite(t.detailVerts, uint64_t{3} * static_cast<uint64_t>(h.detailVertCount)))
    return Fail(why, "a vertex is not finite");
  return true;
}

}  // namespace

bool NavTileIsSound(const unsigned char* data, size_t size, int maxPolys, std::string* why) {
  if (size < sizeof(dtMeshHeader)) return Fail(why, "a tile is shorter than its header");
  // Detour reads the tile in place, so its arrays need the alignment of the allocator's blocks.
  if (reinterpret_cast<uintptr_t>(data) % alignof(dtMeshHeader) != 0) return Fail(why, "a tile is misaligned");
  const auto& h = *reinterpret_cast<const dtMeshHeader*>(data);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return Fail(why, "a tile has another format");
  for (int count : {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount, h.detailTriCount,
                    h.bvNodeCount, h.offMeshConCount, h.offMeshBase})
    if (count < 0) return Fail(why, "a tile's header holds a negative count");
  if (h.polyCount > maxPolys) return Fail(why, "a tile has more polygons than the mesh allows");
  // Summed in 64 bits: two large counts must not wrap round to the polygon count.
  if (int64_t{h.offMeshBase} + h.offMeshConCount != h.polyCount || h.detailMeshCount != h.offMeshBase)
    return Fail(why, "a tile's polygon counts disagree");
  if (!AllFinite(h.bmin, 3) || !AllFinite(h.bmax, 3) || !std::isfinite(h.bvQuantFactor))
    return Fail(why, "a tile's bounds are not finite");

  // In 64 bits: the counts are ints, and their products must not wrap into a plausible size.
  auto bytes = [](size_t each, int count) { return Align4(each * static_cast<uint64_t>(count)); };
  const uint64_t parts[] = {
      Align4(sizeof(dtMeshHeader)),
      bytes(sizeof(float) * 3, h.vertCount),
      bytes(sizeof(dtPoly), h.polyCount),
      bytes(sizeof(dtLink), h.maxLinkCount),
      bytes(sizeof(dtPolyDetail), h.detailMeshCount),
      bytes(sizeof(float) * 3, h.detailVertCount),
      bytes(4, h.detailTriCount),
      bytes(sizeof(dtBVNode), h.bvNodeCount),
      bytes(sizeof(dtOffMeshConnection), h.offMeshConCount),
  };
  uint64_t offsets[std::size(parts)];
  uint64_t total = 0;
  for (size_t i = 0; i < std::size(parts); ++i) {
    offsets[i] = total;
    total += parts[i];
  }
  if (total != size) return Fail(why, "a tile's counts do not add up to its size");

  const TileLayout t{
      &h,
      reinterpret_cast<const float*>(data + offsets[1]),
      reinterpret_cast<const dtPoly*>(data + offsets[2]),
      reinterpret_cast<const dtPolyDetail*>(data + offsets[4]),
      reinterpret_cast<const float*>(data + offsets[5]),
      data + offsets[6],
      reinterpret_cast<const dtBVNode*>(data + offsets[7]),
      reinterpret_cast<const dtOffMeshConnection*>(data + offsets[8]),
  };
  return CheckPolys(t, why) && CheckRest(t, why);
}

}  // namespace ks

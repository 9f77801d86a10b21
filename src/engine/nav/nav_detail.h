#pragma once
// Private to engine/nav: the Detour objects behind NavMesh.
#include <DetourNavMesh.h>

#include "engine/nav/nav_mesh.h"

namespace ks {

struct NavMesh::Impl {
  dtNavMesh* mesh = nullptr;
  ~Impl() { dtFreeNavMesh(mesh); }
};

namespace nav_detail {
inline void ToDt(Vec3 v, float* out) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
inline Vec3 FromDt(const float* v) { return Vec3(v[0], v[1], v[2]); }
}  // namespace nav_detail

}  // namespace ks

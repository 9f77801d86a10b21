#pragma once
// Navigation mesh cache files changed the way a hostile file would be: a field of a tile
// rewritten and the checksum made right again, so only the tile checks stand in the way.
#include <DetourNavMesh.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/nav/nav_mesh.h"

namespace ks::test {

// The cache file's header: magic, version, hash, payload size, checksum.
inline constexpr size_t kCacheHeaderBytes = 8 + 4 + 8 + 8 + 8;
// Where the first tile starts in the payload: the mesh parameters, the tile count, its size.
inline constexpr size_t kFirstTileInPayload = sizeof(dtNavMeshParams) + 4 + 4;

// Calls `edit` on the payload of `cacheBytes` (a whole cache file for `hash`), then wraps the
// result with a correct header again.
template <class Edit>
std::string Recrafted(const std::string& cacheBytes, uint64_t hash, Edit edit) {
  std::vector<unsigned char> payload(cacheBytes.begin() + kCacheHeaderBytes, cacheBytes.end());
  edit(payload);
  const std::vector<unsigned char> bytes = NavMesh::CacheFileBytes(hash, payload);
  return {bytes.begin(), bytes.end()};
}

// Writes a 32-bit value at `offset` in the first tile.
inline void PutInFirstTile(std::vector<unsigned char>& payload, size_t offset, int32_t value) {
  std::memcpy(payload.data() + kFirstTileInPayload + offset, &value, sizeof value);
}

}  // namespace ks::test

// A navigation mesh cache file around arbitrary bytes: a mesh or nothing, never a crash. The
// input is the file's payload (mesh parameters, then tiles); the target wraps it in a valid
// header and checksum, so every input reaches the tile checks instead of stopping at the
// checksum. The corpus holds payloads of real meshes.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "engine/nav/nav_mesh.h"
#include "fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr uint64_t kHash = 0x6b657262736964ull;
  const std::vector<unsigned char> bytes =
      ks::NavMesh::CacheFileBytes(kHash, std::vector<unsigned char>(data, data + size));
  ks::NavMesh::LoadCache(ks::fuzz::ScratchFile("navmesh.bin", bytes.data(), bytes.size()), kHash);
  return 0;
}

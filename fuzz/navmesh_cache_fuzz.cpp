// A navigation mesh cache file on arbitrary bytes: a mesh or nothing, never a crash. The content
// hash the loader expects is taken from where the file keeps it, so inputs get past that check.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/nav/nav_mesh.h"
#include "fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kHashOffset = 8 + 4;  // after the magic and the format version
  uint64_t hash = 0;
  if (size >= kHashOffset + sizeof hash) std::memcpy(&hash, data + kHashOffset, sizeof hash);
  ks::NavMesh::LoadCache(ks::fuzz::ScratchFile("navmesh.bin", data, size), hash);
  return 0;
}

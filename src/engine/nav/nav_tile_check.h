#pragma once
// Detour trusts a tile's header: addTile lays the tile's arrays out from the counts it finds
// there and its queries follow the indices inside them. A tile read from a file is checked
// here first, so a damaged or crafted file is refused instead of reading past its end.
#include <cstddef>
#include <string>

namespace ks {

// True when `size` bytes at `data` are one Detour tile whose arrays add up to exactly `size`
// and whose indices stay inside them, with at most `maxPolys` polygons; otherwise false with a
// short reason in `why`.
bool NavTileIsSound(const unsigned char* data, size_t size, int maxPolys, std::string* why);

}  // namespace ks

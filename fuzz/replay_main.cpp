// Replay driver for fuzz targets in builds without libFuzzer: feeds every file of the given
// corpus folders to LLVMFuzzerTestOneInput, then as many random mutations of them (bit flips,
// truncations, splices, random bytes) as --mutations asks. Exits non-zero only if the target
// crashes, which is what the sanitizers and the CTest run look for.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes Mutate(const std::vector<Bytes>& seeds, std::mt19937_64& rng) {
  Bytes b = seeds.empty() ? Bytes{} : seeds[rng() % seeds.size()];
  const int edits = 1 + static_cast<int>(rng() % 8);
  for (int e = 0; e < edits; ++e) {
    switch (rng() % 5) {
      case 0:  // flip a bit
        if (!b.empty()) b[rng() % b.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
        break;
      case 1:  // truncate
        if (!b.empty()) b.resize(rng() % b.size());
        break;
      case 2:  // overwrite a run with random bytes
        if (!b.empty()) {
          size_t at = rng() % b.size(), n = 1 + rng() % 64;
          for (size_t i = at; i < b.size() && i < at + n; ++i) b[i] = static_cast<uint8_t>(rng());
        }
        break;
      case 3:  // splice in part of another seed
        if (!seeds.empty()) {
          const Bytes& o = seeds[rng() % seeds.size()];
          if (!o.empty()) {
            size_t from = rng() % o.size(), n = 1 + rng() % (o.size() - from);
            b.insert(b.begin() + static_cast<long>(b.empty() ? 0 : rng() % b.size()),
                     o.begin() + static_cast<long>(from), o.begin() + static_cast<long>(from + n));
          }
        }
        break;
      default:  // append random bytes
        for (int i = 0, n = static_cast<int>(rng() % 256); i < n; ++i) b.push_back(static_cast<uint8_t>(rng()));
        break;
    }
  }
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  long mutations = 0;
  std::vector<Bytes> seeds;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--mutations") == 0 && i + 1 < argc) {
      mutations = std::atol(argv[++i]);
      continue;
    }
    const std::filesystem::path p = argv[i];
    if (std::filesystem::is_directory(p)) {
      for (const auto& entry : std::filesystem::directory_iterator(p))
        if (entry.is_regular_file()) seeds.push_back(ReadFile(entry.path()));
    } else if (std::filesystem::is_regular_file(p)) {
      seeds.push_back(ReadFile(p));
    }
  }
  for (const Bytes& s : seeds) LLVMFuzzerTestOneInput(s.data(), s.size());
  std::mt19937_64 rng(12345);
  for (long i = 0; i < mutations; ++i) {
    const Bytes b = Mutate(seeds, rng);
    LLVMFuzzerTestOneInput(b.data(), b.size());
  }
  std::printf("replayed %zu seeds and %ld mutations\n", seeds.size(), mutations);
  return 0;
}

#pragma once
// A fresh directory for one test, removed again when the test ends. It lives under the build
// tree's test-tmp folder when CTest runs the test, otherwise under the system's temp folder.
#include <filesystem>
#include <string>

namespace ks::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace ks::test

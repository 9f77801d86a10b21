#include "support/temp_dir.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <system_error>

namespace ks::test {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  const char* root = std::getenv("KERBSIDE_TEST_TMP");
  std::filesystem::path base = root && *root ? std::filesystem::path(root) : std::filesystem::temp_directory_path();
  std::filesystem::create_directories(base);
  const std::string stem = "kerbside-" + std::to_string(getpid()) + "-";
  for (;;) {
    path_ = base / (stem + std::to_string(counter++));
    std::error_code ec;
    // No creation and no error means the name is already taken, so the loop tries the next number;
    // a real error ends it with an exception.
    if (std::filesystem::create_directory(path_, ec)) break;
    if (ec) throw std::filesystem::filesystem_error("cannot create test directory", path_, ec);
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  // Tests may leave read-only folders behind; make them writable so they can be removed.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code ignored;
    if (it->is_directory(ignored))
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                   ignored);
  }
  std::filesystem::remove_all(path_, ec);
}

}  // namespace ks::test

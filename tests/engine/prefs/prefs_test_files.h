#pragma once
// Small file helpers shared by the preferences tests: raw bytes, raw SQL behind the store's back,
// and the names the store gives damaged copies.
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace ks::test {

inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs `sql` on the file directly, the way a person with the sqlite3 shell (or another program)
// would. Returns SQLite's error text, empty on success.
inline std::string RawSql(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string error;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
  } else if (char* message = nullptr; sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    error = message ? message : "failed";
    sqlite3_free(message);
  }
  sqlite3_close(db);
  return error;
}

inline std::filesystem::path DamagedCopy(const std::filesystem::path& file, int n) {
  std::filesystem::path copy = file;
  copy += ".damaged-" + std::to_string(n);
  return copy;
}

}  // namespace ks::test

#pragma once
// How `kerbside` and its subcommands end: 0 success, 2 a usage error (with the usage), 1 any
// other failure with a one-line reason on standard error; a game run that a stop signal ended
// exits 128 + the signal's number.
#include <ostream>
#include <string_view>

namespace ks {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitSignalBase = 128;

inline int ReportUsageError(std::ostream& err, std::string_view what, std::string_view usage) {
  err << "kerbside: " << what << '\n' << usage;
  if (!usage.empty() && usage.back() != '\n') err << '\n';
  return kExitUsage;
}

inline int ReportFailure(std::ostream& err, std::string_view reason) {
  err << "kerbside: " << reason << '\n';
  return kExitFailed;
}

}  // namespace ks

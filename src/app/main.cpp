// kerbside: the game, and its small command-line tools.
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/exit_status.h"
#include "app/game_run.h"
#include "app/prefs_command.h"
#include "app/record_command.h"

// An exception is a broken invariant: it aborts the run before anything is saved past it.
int main(int argc, char** argv) {  // NOLINT(bugprone-exception-escape)
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "prefs") {
    return ks::RunPrefsCommand(std::vector<std::string>(args.begin() + 1, args.end()), std::cout, std::cerr);
  }
  if (!args.empty() && args[0] == "record") {
    return ks::RunRecordCommand(std::vector<std::string>(args.begin() + 1, args.end()), std::cout, std::cerr);
  }
  auto parsed = ks::ParseRunOptions(args);
  if (auto* error = std::get_if<ks::UsageError>(&parsed)) {
    return ks::ReportUsageError(std::cerr, error->message, ks::UsageText());
  }
  const auto& options = std::get<ks::RunOptions>(parsed);
  if (options.help) {
    std::cout << ks::UsageText();
    return ks::kExitOk;
  }
  if (options.version) {
    std::cout << "kerbside " << KERBSIDE_VERSION << "\n";
    return ks::kExitOk;
  }
  return ks::RunGame(options);
}

#include "app/prefs_command.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string_view>

#include "app/exit_status.h"
#include "engine/core/log.h"
#include "engine/files/data_dir_lock.h"
#include "engine/files/data_paths.h"
#include "engine/prefs/pref_text.h"
#include "engine/prefs/prefs_store.h"

namespace ks {

namespace {

int UsageError(std::ostream& err, const std::string& what) { return ReportUsageError(err, what, kPrefsUsage); }
int Failure(std::ostream& err, const std::string& reason) { return ReportFailure(err, reason); }

const char* TypeName(PrefType type) {
  switch (type) {
    case PrefType::Int:
      return "int";
    case PrefType::Float:
      return "float";
    case PrefType::String:
      return "string";
  }
  return "?";
}

std::string ValueText(const PrefEntry& entry) {
  switch (entry.type) {
    case PrefType::Int:
      return std::to_string(entry.intValue);
    case PrefType::Float:
      return FormatPrefFloat(entry.floatValue);
    case PrefType::String:
      return entry.stringValue;
  }
  return {};
}

// Words keep their order once --data-dir and its operand are taken out, so words[0] is the command
// wherever the option stood: `--data-dir d get k` leaves get, k.
struct Request {
  std::vector<std::string> words;  // the command and its operands
  std::optional<std::filesystem::path> dataDir;
};

// Returns the usage problem, or nothing when the words form a valid request.
std::optional<std::string> Parse(const std::vector<std::string>& args, Request* request) {
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--data-dir") {
      request->words.push_back(args[i]);
      continue;
    }
    if (request->dataDir) return "--data-dir is given twice";
    if (i + 1 >= args.size() || args[i + 1].empty()) return "--data-dir needs a directory";
    request->dataDir = args[++i];
  }
  const std::vector<std::string>& w = request->words;
  if (w.empty()) return "prefs needs a command";
  const std::string& command = w[0];
  size_t operands;
  const char* shape;
  if (command == "dump" || command == "reset") {
    operands = 0;
    shape = " takes no other words";
  } else if (command == "get") {
    operands = 1;
    shape = " takes one KEY";
  } else if (command == "set") {
    operands = 3;
    shape = " takes KEY TYPE VALUE";
  } else {
    return "unknown prefs command " + command;
  }
  if (w.size() != operands + 1) return command + shape;
  if (operands > 0 && w[1].empty()) return "a preference name cannot be empty";
  if (command == "set") {
    const std::string& type = w[2];
    const std::string& value = w[3];
    if (type == "int") {
      if (!ParsePrefInt(value)) return "not a 32-bit int: " + value;
    } else if (type == "float") {
      // No game value is infinite, and one set from outside would spread through every sum it enters.
      if (const auto real = ParsePrefFloat(value); !real || !std::isfinite(*real))
        return "not a finite float: " + value;
    } else if (type != "string") {
      return "unknown type " + type + " (int, float or string)";
    }
  }
  return std::nullopt;
}

int Execute(const Request& request, PrefsStore& store, std::ostream& out, std::ostream& err) {
  const std::string& command = request.words[0];
  if (command == "dump") {
    for (const PrefEntry& entry : store.Entries()) {
      out << entry.key << '\t' << TypeName(entry.type) << '\t' << ValueText(entry) << '\n';
    }
    return kExitOk;
  }
  if (command == "get") {
    const std::string& key = request.words[1];
    const std::vector<PrefEntry> entries = store.Entries();
    const auto it = std::find_if(entries.begin(), entries.end(), [&](const PrefEntry& e) { return e.key == key; });
    if (it == entries.end()) return Failure(err, "no preference named " + key);
    out << ValueText(*it) << '\n';
    return kExitOk;
  }
  if (command == "set") {
    const std::string& key = request.words[1];
    const std::string& type = request.words[2];
    const std::string& value = request.words[3];
    // Parse has turned down other types and values that do not parse, so exactly one of these runs
    // and the optional it unwraps holds a value.
    if (type == "int") store.SetInt(key, *ParsePrefInt(value));
    if (type == "float") store.SetFloat(key, *ParsePrefFloat(value));
    if (type == "string") store.SetString(key, value);
  } else {
    store.DeleteAll();
  }
  // Only set and reset get this far; dump and get have returned, so they never ask for a save.
  if (!store.Save())
    return Failure(err, "cannot save preferences to " + store.file().string() + ": " + store.lastError());
  return kExitOk;
}

}  // namespace

int RunPrefsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Request request;
  if (const auto problem = Parse(args, &request)) return UsageError(err, *problem);

  const std::filesystem::path dir = request.dataDir ? *request.dataDir : DefaultDataDir();
  if (dir.empty()) return Failure(err, "no data directory: set HOME or XDG_DATA_HOME, or pass --data-dir");
  std::string reason;
  if (!EnsureDirectory(dir, &reason))
    return Failure(err, "cannot create the data directory " + dir.string() + ": " + reason);
  // Even reading takes the lock: opening the store may roll back a journal or set a damaged file
  // aside, which must not happen under a running game.
  const std::optional<DataDirLock> lock = DataDirLock::TryAcquire(dir, &reason);
  if (!lock) return Failure(err, reason);

  Log log;
  PrefsStore store(log);
  const bool opened = store.Open(dir / kPrefsFileName);
  // A damaged file was set aside: the person running this should hear of it.
  for (const LogEntry& entry : log.entries()) {
    if (entry.level == LogLevel::Warning) err << "kerbside: " << entry.text << '\n';
  }
  // Tested after the loop above, so the warnings are shown even when opening failed.
  if (!opened) return Failure(err, "cannot open preferences " + store.file().string() + ": " + store.lastError());
  return Execute(request, store, out, err);
}

}  // namespace ks

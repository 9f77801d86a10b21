#include "app/record_command.h"

#include <array>
#include <optional>
#include <ostream>
#include <string_view>

#include "app/exit_status.h"
#include "engine/prefs/pref_text.h"
#include "packages/records/player_data_codec.h"
#include "packages/records/record_file.h"

namespace ks {

namespace {

int UsageError(std::ostream& err, const std::string& what) { return ReportUsageError(err, what, kRecordUsage); }
int Failure(std::ostream& err, const std::string& reason) { return ReportFailure(err, reason); }

void Show(const PlayerData& r, std::ostream& out) {
  out << "file_Name=" << (r.file_Name ? *r.file_Name : "(null)") << '\n'
      << "currentRim=" << r.currentRim << '\n'
      << "bodyRColor=" << FormatPrefFloat(r.bodyRColor) << '\n'
      << "bodyGColor=" << FormatPrefFloat(r.bodyGColor) << '\n'
      << "bodyBColor=" << FormatPrefFloat(r.bodyBColor) << '\n'
      << "PlateRColor=" << FormatPrefFloat(r.PlateRColor) << '\n'
      << "PlateGColor=" << FormatPrefFloat(r.PlateGColor) << '\n'
      << "PlateBColor=" << FormatPrefFloat(r.PlateBColor) << '\n'
      << "currentTires=" << r.currentTires << '\n';
}

int RunShow(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 2) return UsageError(err, "record show takes one FILE");
  const std::string& file = args[1];
  const RecordFileRead read = ReadRecordFile(file);
  switch (read.status) {
    case RecordFileStatus::Loaded:
      Show(*read.record, out);
      return kExitOk;
    case RecordFileStatus::NotARecord:
      return Failure(err, "cannot read " + file + ": not a record (" + read.reason + ")");
    case RecordFileStatus::Missing:
      return Failure(err, "cannot read " + file + ": no such file");
    case RecordFileStatus::Unreadable:
      break;
  }
  return Failure(err, "cannot read " + file + ": " + read.reason);
}

// The options of `record write`, each to be given exactly once.
class WriteOptions {
 public:
  // Returns the usage problem, or nothing when every option was given once and well.
  std::optional<std::string> Parse(const std::vector<std::string>& args) {
    for (size_t i = 2; i < args.size();) {
      const std::string& option = args[i++];
      const auto values = [&](size_t count) -> std::optional<std::string> {
        if (args.size() - i < count)
          return option + " needs " + std::to_string(count) + (count == 1 ? " value" : " values");
        return std::nullopt;
      };
      std::optional<std::string> problem;
      if (option == "--name" || option == "--null-name") {
        if (nameGiven_) return "--name or --null-name is given twice";
        nameGiven_ = true;
        if (option == "--null-name") continue;
        if ((problem = values(1))) return problem;
        record_.file_Name = args[i++];
        std::string reason;
        if (!EncodePlayerData(record_, &reason)) return "--name cannot be stored: " + reason;
      } else if (option == "--rim" || option == "--tires") {
        bool& given = option == "--rim" ? rimGiven_ : tiresGiven_;
        if (given) return option + " is given twice";
        given = true;
        if ((problem = values(1))) return problem;
        const std::optional<int> value = ParsePrefInt(args[i]);
        if (!value || *value < 0) return option + " needs a whole number of 0 or more, not " + args[i];
        (option == "--rim" ? record_.currentRim : record_.currentTires) = *value;
        ++i;
      } else if (option == "--body" || option == "--plate") {
        const bool body = option == "--body";
        bool& given = body ? bodyGiven_ : plateGiven_;
        if (given) return option + " is given twice";
        given = true;
        if ((problem = values(3))) return problem;
        const std::array<float*, 3> channels =
            body ? std::array<float*, 3>{&record_.bodyRColor, &record_.bodyGColor, &record_.bodyBColor}
                 : std::array<float*, 3>{&record_.PlateRColor, &record_.PlateGColor, &record_.PlateBColor};
        for (float* channel : channels) {
          const std::optional<float> value = ParsePrefFloat(args[i]);
          if (!value || *value < 0.0f || *value > 1.0f)
            return option + " needs three numbers from 0 to 1, not " + args[i];
          *channel = *value;
          ++i;
        }
      } else {
        return "unknown option " + option;
      }
    }
    if (!nameGiven_) return "record write needs --name or --null-name";
    if (!rimGiven_) return "record write needs --rim";
    if (!bodyGiven_) return "record write needs --body";
    if (!plateGiven_) return "record write needs --plate";
    if (!tiresGiven_) return "record write needs --tires";
    return std::nullopt;
  }

  const PlayerData& record() const { return record_; }

 private:
  // Filled piecemeal by Parse; complete only once Parse has returned nothing.
  PlayerData record_;
  bool nameGiven_ = false, rimGiven_ = false, bodyGiven_ = false, plateGiven_ = false, tiresGiven_ = false;
};

int RunWrite(const std::vector<std::string>& args, std::ostream& err) {
  // The size test must come first, as args[1] is read next. A leading `--` means the file was left
  // out and an option stands in its place.
  if (args.size() < 2 || args[1].empty() || args[1].starts_with("--"))
    return UsageError(err, "record write needs FILE first");
  WriteOptions options;
  if (const auto problem = options.Parse(args)) return UsageError(err, *problem);
  std::string error;
  if (!WriteRecordFile(args[1], options.record(), &error)) return Failure(err, error);
  return kExitOk;
}

}  // namespace

int RunRecordCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return UsageError(err, "record needs show or write");
  if (args[0] == "show") return RunShow(args, out, err);
  if (args[0] == "write") return RunWrite(args, err);
  return UsageError(err, "unknown record command " + args[0]);
}

}  // namespace ks

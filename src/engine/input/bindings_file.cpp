#include "engine/input/bindings_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace ks {

namespace {

constexpr int kVersion = 1;
constexpr size_t kMaxControls = 64;
constexpr size_t kMaxBindingText = 64;
constexpr int kMaxDepth = 8;
constexpr size_t kMaxNameLines = 20;  // unknown names logged before the rest are only counted
constexpr float kMinRate = 0.001f;
constexpr float kMaxRate = 10000.0f;
constexpr float kMaxDeadZone = 0.95f;
constexpr float kMaxPointerScale = 1000.0f;

using Json = nlohmann::json;

class Reader {
 public:
  explicit Reader(const std::filesystem::path& file) : file_(file.string()) {}

  // Lines about unknown names are held back until the whole file is known to be usable, so a
  // malformed file logs one line only.
  void WriteNotes(Log& log) const {
    for (const auto& line : notes_) log.Warning(line);
    if (dropped_ > 0)
      log.Warning("Input bindings file " + file_ + ": " + std::to_string(dropped_) + " more unknown names ignored");
  }

  // Caps the log output: 25 unknown names give 20 separate lines and one line counting the other
  // 5.
  void Unknown(const std::string& what) {
    if (notes_.size() >= kMaxNameLines) {
      ++dropped_;
      return;
    }
    notes_.push_back("Input bindings file " + file_ + ": unknown " + what + " ignored");
  }

  // The first fault found; empty while the file is fine.
  const std::string& fault() const { return fault_; }

  void Number(const Json& value, const std::string& where, float low, float high, float& out) {
    if (!value.is_number()) return Fault(where + " is not a number");
    const double v = value.get<double>();
    // Written as a negated in-range test so that NaN fails too. The comparison is done in double,
    // before narrowing, and `out` keeps its old value on a fault.
    if (!(v >= low && v <= high))
      return Fault(where + " is out of range (" + Format(low) + " to " + Format(high) + ")");
    out = static_cast<float>(v);
  }

  void Apply(const Json& settings, Control& c) {
    if (!settings.is_object()) return Fault("control \"" + c.name + "\" is not an object");
    for (const auto& [field, value] : settings.items()) {
      // Number() reports trouble only through fault_, so the loop has to look there before taking
      // the next field.
      if (!fault_.empty()) return;
      const std::string where = c.name + "." + field;
      if (field == "bindings") {
        if (!value.is_array()) return Fault(where + " is not a list");
        if (value.size() > Control::kMaxBindings)
          return Fault(where + " has more than " + std::to_string(Control::kMaxBindings) + " slots");
        // Filled separately and moved in at the end, so a fault midway leaves the control's old
        // slots alone. The finished list replaces the defaults outright rather than merging with
        // them.
        std::vector<Binding> bindings;
        for (const auto& text : value) {
          if (!text.is_string()) return Fault(where + " holds something that is not a string");
          const auto& s = text.get_ref<const std::string&>();
          if (s.size() > kMaxBindingText) return Fault(where + " holds an overlong binding");
          auto b = Binding::Parse(s);
          if (!b) Unknown("binding \"" + s + "\" of " + c.name);
          // An unknown binding still takes up a slot, as an empty one, because slots are addressed
          // by index. With "key:A", an unknown text and "key:D", the last stays at index 2.
          bindings.push_back(b.value_or(Binding{}));
        }
        c.bindings = std::move(bindings);
      } else if (field == "gravity") {
        Number(value, where, kMinRate, kMaxRate, c.gravity);
      } else if (field == "sensitivity") {
        Number(value, where, kMinRate, kMaxRate, c.sensitivity);
      } else if (field == "deadZone") {
        Number(value, where, 0.0f, kMaxDeadZone, c.deadZone);
      } else if (field == "pointerScale") {
        Number(value, where, -kMaxPointerScale, kMaxPointerScale, c.pointerScale);
      } else if (field == "snap") {
        if (!value.is_boolean()) return Fault(where + " is not true or false");
        c.snap = value.get<bool>();
      } else {
        Unknown("field \"" + field + "\" of " + c.name);
      }
    }
  }

  // Applies the file to `controls`; on a fault, stops and leaves the reason in fault().
  void Read(const std::string& text, std::vector<Control>& controls) {
    bool tooDeep = false;
    const Json::parser_callback_t limitDepth = [&](int depth, Json::parse_event_t, Json&) {
      if (depth > kMaxDepth) tooDeep = true;
      return !tooDeep;
    };
    const Json root = Json::parse(text, limitDepth, /*allow_exceptions=*/false);
    if (tooDeep) return Fault("nested too deeply");
    if (root.is_discarded()) return Fault("not JSON");
    if (!root.is_object()) return Fault("not a JSON object");
    auto version = root.find("version");
    if (version == root.end() || !version->is_number_integer() || version->get<int64_t>() != kVersion)
      return Fault("version is not " + std::to_string(kVersion));
    for (const auto& [field, value] : root.items())
      if (field != "version" && field != "controls") Unknown("field \"" + field + "\"");
    auto list = root.find("controls");
    if (list == root.end()) return;
    if (!list->is_object()) return Fault("controls is not an object");
    if (list->size() > kMaxControls) return Fault("more than " + std::to_string(kMaxControls) + " controls");
    for (const auto& [field, settings] : list->items()) {
      if (!fault_.empty()) return;
      const std::string& name = field;  // clang before 16 cannot capture a structured binding
      auto it = std::find_if(controls.begin(), controls.end(), [&](const Control& c) { return c.name == name; });
      if (it == controls.end()) {
        Unknown("control \"" + name + "\"");
        continue;
      }
      Apply(settings, *it);
    }
  }

 private:
  // Keeps the first reason only; later calls do not overwrite it.
  void Fault(std::string reason) {
    if (fault_.empty()) fault_ = std::move(reason);
  }
  // Trims the six decimals of to_string: 0.950000 becomes 0.95, and 1000.000000 becomes 1000 once
  // the bare point is removed too.
  static std::string Format(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.ends_with('.')) s.pop_back();
    return s;
  }

  std::string file_;
  std::vector<std::string> notes_;
  int dropped_ = 0;
  std::string fault_;
};

// write() may accept only part of the data, so this continues from `done` until all is out. An
// interrupted call is retried; a return of 0 counts as failure, which avoids looping forever.
bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::vector<Control> ReadBindingsFile(const std::filesystem::path& file, const std::vector<Control>& defaults,
                                      Log& log) {
  std::error_code ec;
  // A missing file is the normal case before anything has been saved, so it logs nothing.
  if (!std::filesystem::exists(file, ec)) return defaults;
  const auto fail = [&](const std::string& reason) {
    log.Warning("Input bindings file " + file.string() + " is not usable (" + reason + "); using the default bindings");
    return defaults;
  };
  if (!std::filesystem::is_regular_file(file, ec)) return fail("not a regular file");
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) return fail(ec.message());
  if (size > kMaxBindingsFileBytes) return fail("larger than " + std::to_string(kMaxBindingsFileBytes) + " bytes");
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail("cannot be opened");
  std::string text;
  text.reserve(static_cast<size_t>(size));
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Checked again because the file may have changed since its size was taken.
  if (text.size() > kMaxBindingsFileBytes) return fail("grew while being read");
  Reader reader(file);
  // Reader works on this copy, so a fault found late in the file still falls back to untouched
  // defaults.
  std::vector<Control> controls = defaults;
  reader.Read(text, controls);
  if (!reader.fault().empty()) return fail(reader.fault());
  reader.WriteNotes(log);
  return controls;
}

bool WriteBindingsFile(const std::filesystem::path& file, const std::vector<Control>& controls, std::string* error) {
  nlohmann::ordered_json list = nlohmann::ordered_json::object();
  for (const Control& c : controls) {
    nlohmann::ordered_json bindings = nlohmann::ordered_json::array();
    // Empty slots are written as "" and parse back to empty slots, which keeps the indices of the
    // others.
    for (const Binding& b : c.bindings) bindings.push_back(b.ToString());
    list[c.name] = {{"bindings", bindings},   {"gravity", c.gravity},           {"sensitivity", c.sensitivity},
                    {"deadZone", c.deadZone}, {"pointerScale", c.pointerScale}, {"snap", c.snap}};
  }
  const nlohmann::ordered_json root = {{"version", kVersion}, {"controls", list}};
  const std::string text = root.dump(2) + "\n";

  // Placed beside the target so that both are on the same filesystem, as rename requires.
  const std::filesystem::path temp = file.string() + ".tmp";
  const auto fail = [&](const std::string& what) {
    if (error) *error = what + " " + temp.string() + ": " + std::strerror(errno);
    return false;
  };
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot create");
  // The data is flushed before the rename, so that a system crash does not leave the real name
  // pointing at unwritten contents.
  const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
  // close() may change errno, and the message built by fail() needs the value from the write or
  // fsync.
  const int savedErrno = errno;
  ::close(fd);
  if (!written) {
    errno = savedErrno;
    fail("cannot write");
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    // fail() comes before unlink, which could overwrite errno.
    fail("cannot rename");
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace ks

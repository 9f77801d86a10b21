// input.json: the round trip a settings screen relies on, and what a damaged file does.
#include "engine/input/bindings_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "input_fixture.h"
#include "support/temp_dir.h"

namespace ks::test {
namespace {

Input::Options WithConfig(const std::filesystem::path& dir) {
  Input::Options o;
  o.configDir = dir;
  return o;
}

// Looks up one default by name and returns a copy, so callers may compare it with a live control.
Control DefaultControl(std::string_view name) {
  for (const Control& c : DefaultControls())
    if (c.name == name) return c;
  // The ASSERT macros return without a value and so need a void function; this records the failure
  // and lets the function return an empty Control.
  ADD_FAILURE() << "no default control " << name;
  return {};
}

// Binary mode keeps the bytes as given. The temporary stream closes at the end of the statement,
// so the file is complete before anything reads it. The folder must already exist.
void Write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// Builds each binding from its enum index, plain and negated, and sends it through ToString and
// Parse. This relies on the enum values running from 0 up to their count without gaps.
TEST(InputBindingText, EveryBindingSurvivesItsTextForm) {
  std::vector<Binding> all = {Binding{}};
  for (size_t i = 0; i < kKeyCount; ++i) all.push_back(Binding::Of(static_cast<Key>(i)));
  for (size_t i = 0; i < kMouseButtonCount; ++i) all.push_back(Binding::Of(static_cast<MouseButton>(i)));
  for (size_t i = 0; i < kPadButtonCount; ++i) all.push_back(Binding::Of(static_cast<PadButton>(i)));
  for (size_t i = 0; i < kPadAxisCount; ++i) all.push_back(Binding::Of(static_cast<PadAxis>(i)));
  for (size_t i = 0; i < kPointerAxisCount; ++i) all.push_back(Binding::Of(static_cast<PointerAxis>(i)));
  // Shared by all devices, so a key and a pad button that write the same text are caught too.
  std::set<std::string> texts;
  for (Binding b : all)
    for (bool negative : {false, true}) {
      // An empty binding has no direction, so it is tested only once.
      if (b.empty() && negative) continue;
      b.negative = negative;
      const std::string text = b.ToString();
      EXPECT_EQ(Binding::Parse(text), b) << text;
      EXPECT_TRUE(texts.insert(text).second) << "two bindings write " << text;
    }
  // Near misses must be refused whole: a missing or lower-case name, an upper-case device, an
  // unknown axis or device, a doubled or lone minus, and a trailing space.
  for (const char* bad : {"key:", "key:a", "Key:A", "pad:LeftZ", "--key:A", "mouse:Left ", "joystick:A", "-"})
    EXPECT_EQ(Binding::Parse(bad), std::nullopt) << bad;
}

// Changes bindings in one engine, saves them and compares what a second engine loads. The first
// engine is gone by then, so the changes can only have come through the file.
TEST(InputBindingsFile, RoundTripThroughSaveAndAFreshStart) {
  TempDir dir;
  const auto config = dir / "config" / "kerbside";  // not there yet: saving makes it
  {
    Engine engine;
    Input& input = engine.Install(std::make_unique<Input>(engine, WithConfig(config)));
    ASSERT_TRUE(input.Rebind("Horn", 0, Binding::Of(Key::J)));
    ASSERT_TRUE(input.Rebind("Horn", 2, Binding::Of(MouseButton::Middle)));  // appended
    ASSERT_TRUE(input.Rebind("Vertical", 1, Binding{}));                     // S no longer reverses
    input.FindControl("Tilt")->pointerScale = 2.5f;
    input.FindControl("Horizontal")->snap = false;
    ASSERT_TRUE(input.SaveBindings());
    EXPECT_FALSE(std::filesystem::exists(config / "input.json.tmp"));
  }
  Engine engine;
  Input& input = engine.Install(std::make_unique<Input>(engine, WithConfig(config)));
  // Repeats the same edits on the defaults. Horn starts with two slots: slot 0 is replaced and
  // slot 2 appended, which gives three. The cleared slot of Vertical stays in the list as an empty
  // binding.
  std::vector<Control> expected = DefaultControls();
  for (Control& c : expected) {
    if (c.name == "Horn")
      c.bindings = {Binding::Of(Key::J), Binding::Of(PadButton::Y), Binding::Of(MouseButton::Middle)};
    if (c.name == "Vertical") c.bindings[1] = Binding{};
    if (c.name == "Tilt") c.pointerScale = 2.5f;
    if (c.name == "Horizontal") c.snap = false;
  }
  EXPECT_EQ(input.controls(), expected);
  EXPECT_TRUE(engine.log().entries().empty());

  input.InjectKey(Key::J, true);
  input.InjectKey(Key::S, true);
  engine.Step(kFrame);
  EXPECT_TRUE(input.GetButtonDown("Horn"));
  // S was slot 1 of Vertical; with that slot empty, holding the key must leave the axis at rest.
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 0.0f);

  input.ResetBindings();
  EXPECT_EQ(input.controls(), DefaultControls());
}

TEST(InputBindingsFile, RebindRefusesUnknownControlsAndFarSlots) {
  Engine engine;
  Input& input = engine.Install(std::make_unique<Input>(engine, Input::Options{}));
  EXPECT_FALSE(input.Rebind("Honk", 0, Binding::Of(Key::J)));
  EXPECT_FALSE(input.Rebind("Horn", 3, Binding::Of(Key::J)));  // Horn has 2 slots; 2 would append
  EXPECT_EQ(input.controls(), DefaultControls());
  // One line for each refused Rebind; the failed save below adds the third.
  EXPECT_EQ(engine.log().entries().size(), 2u);
  EXPECT_FALSE(input.SaveBindings());  // no config directory in this run
  EXPECT_EQ(engine.log().entries().size(), 3u);
}

struct BadFile {
  const char* name;
  std::string text;
};
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

// Runs on engines of its own instead of the input fixture, because the bad file must exist before
// Input is installed.
class InputMalformedFile : public ::testing::TestWithParam<BadFile> {};

// A damaged file is rejected as a whole: the controls must equal the defaults and the log must
// hold exactly one line, however much of the file was readable.
TEST_P(InputMalformedFile, MeansDefaultsAndOneLogLine) {
  TempDir dir;
  Write(dir / kBindingsFileName, GetParam().text);
  Engine engine;
  Input& input = engine.Install(std::make_unique<Input>(engine, WithConfig(dir.path())));
  EXPECT_EQ(input.controls(), DefaultControls());
  ASSERT_EQ(engine.log().entries().size(), 1u);
  EXPECT_NE(engine.log().entries()[0].text.find("using the default bindings"), std::string::npos);
  // The defaults work.
  input.InjectKey(Key::H, true);
  engine.Step(kFrame);
  EXPECT_TRUE(input.GetButtonDown("Horn"));
}

// Puts the fields into Horn's entry, after a well-formed entry for Map. Passing "gravity": 0 gives
// "Horn": {"gravity": 0}, and the last three braces close Horn, controls and the root object.
std::string HornWith(const std::string& fields) {
  return R"({"version": 1, "controls": {"Map": {"bindings": ["key:N"]}, "Horn": {)" + fields + "}}}";
}

// Writes n copies of a valid binding, with a comma before each but the first, so only their number
// can be at fault.
std::string ManyBindings(int n) {
  std::string list;
  for (int i = 0; i < n; ++i) list += std::string(i ? "," : "") + "\"key:J\"";
  return HornWith("\"bindings\": [" + list + "]");
}

// Some cases are valid JSON that breaks a limit. NestedTooDeeply balances its 50 brackets, and
// TooLarge only adds 70 * 1024 = 71680 spaces after a good file. OverlongBinding differs from a
// merely unknown key name, which is logged and leaves the rest of the file in force.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputMalformedFile,
    ::testing::Values(
        BadFile{"NotJson", "{\"version\": 1, \"controls\": {"}, BadFile{"Empty", ""}, BadFile{"NotAnObject", "[1, 2]"},
        BadFile{"NoVersion", R"({"controls": {}})"}, BadFile{"LaterVersion", R"({"version": 2, "controls": {}})"},
        BadFile{"ControlsNotAnObject", R"({"version": 1, "controls": []})"},
        BadFile{"ControlNotAnObject", R"({"version": 1, "controls": {"Horn": "key:J"}})"},
        BadFile{"BindingsNotAList", HornWith(R"("bindings": "key:J")")},
        BadFile{"BindingNotAString", HornWith(R"("bindings": ["key:J", 4])")},
        BadFile{"TooManySlots", ManyBindings(17)},
        BadFile{"OverlongBinding", HornWith("\"bindings\": [\"key:" + std::string(200, 'J') + "\"]")},
        BadFile{"GravityNotANumber", HornWith(R"("gravity": "fast")")},
        BadFile{"GravityZero", HornWith(R"("gravity": 0)")},
        BadFile{"DeadZoneTooLarge", HornWith(R"("deadZone": 1.5)")}, BadFile{"SnapNotABool", HornWith(R"("snap": 1)")},
        BadFile{"NestedTooDeeply", R"({"version": 1, "extra": )" + std::string(50, '[') + std::string(50, ']') + "}"},
        BadFile{"TooLarge", HornWith(R"("bindings": ["key:J"])") + std::string(70 * 1024, ' ')}),
    [](const auto& info) { return std::string(info.param.name); });

// Unknown names are milder than wrong types: each costs one log line and the rest of the file
// still applies.
TEST(InputBindingsFile, UnknownNamesAreLoggedAndTheRestApplies) {
  TempDir dir;
  Write(dir / kBindingsFileName, R"({"version": 1, "theme": "dark", "controls": {
      "Honk": {"bindings": ["key:K"]},
      "Horn": {"bindings": ["key:J", "key:Hoot", "pad:Y"], "colour": "red", "gravity": 50}}})");
  Engine engine;
  Input& input = engine.Install(std::make_unique<Input>(engine, WithConfig(dir.path())));
  const Control* horn = input.FindControl("Horn");
  ASSERT_NE(horn, nullptr);
  // The unknown key leaves an empty slot instead of vanishing, so pad:Y keeps index 2.
  EXPECT_EQ(horn->bindings, (std::vector<Binding>{Binding::Of(Key::J), Binding{}, Binding::Of(PadButton::Y)}));
  EXPECT_FLOAT_EQ(horn->gravity, 50.0f);
  // A control the file does not mention keeps its default.
  EXPECT_EQ(*input.FindControl("Map"), DefaultControl("Map"));
  std::vector<std::string> lines;
  for (const auto& e : engine.log().entries()) lines.push_back(e.text);
  // Four unknown names, four lines; the loop then checks that each name appears in exactly one of
  // them.
  ASSERT_EQ(lines.size(), 4u);
  for (const char* name : {"\"theme\"", "\"Honk\"", "\"key:Hoot\"", "\"colour\""}) {
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& l) { return l.find(name) != std::string::npos; }),
              1)
        << name;
  }
}

TEST(InputBindingsFile, AFailedSaveKeepsTheOldFile) {
  TempDir dir;
  const auto file = dir / kBindingsFileName;
  Write(file, R"({"version": 1, "controls": {"Horn": {"bindings": ["key:J"]}}})");
  // The temporary file's name is taken by a folder, so the write cannot start.
  std::filesystem::create_directory(dir / "input.json.tmp");
  std::string error;
  // Tries to write the defaults, whose Horn differs from the one on disk, so an overwrite would
  // show below.
  EXPECT_FALSE(WriteBindingsFile(file, DefaultControls(), &error));
  EXPECT_NE(error.find("input.json.tmp"), std::string::npos) << error;
  Log log;
  const std::vector<Control> read = ReadBindingsFile(file, DefaultControls(), log);
  const auto horn = std::find_if(read.begin(), read.end(), [](const Control& c) { return c.name == "Horn"; });
  ASSERT_NE(horn, read.end());
  // Just J, as in the old file. It also shows that a list from the file replaces the default slots
  // instead of merging with them.
  EXPECT_EQ(horn->bindings, std::vector<Binding>{Binding::Of(Key::J)});
}

}  // namespace
}  // namespace ks::test

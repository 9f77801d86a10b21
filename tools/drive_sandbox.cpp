// drive_sandbox: one car on a flat test ground with a few boxes, to feel and tune the vehicle
// package alone. Keyboard (WASD / arrows, space brakes, shift handbrake, E engine, F refuel,
// R reset, 1-4 preset) and any gamepad drive; the car and ground are drawn as lines, and speed,
// rpm, gear and fuel are printed once a second; the engine, tyres and impacts are heard.
//   drive_sandbox [--tuning FILE] [--headless [--seconds N] [--throttle T] [--steer S]]
// Headless runs drive by script, print the same line every second, then the preset figures
// (0-100 km/h, top speed, 100-0 km/h braking, roll in a full-lock turn) of every preset.
#include <SDL.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/input/install_input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "packages/vehicle/chase_camera.h"
#include "packages/vehicle/device_input/vehicle_device_input.h"
#include "packages/vehicle/sound/vehicle_sounds.h"
#include "packages/vehicle/vehicle_builder.h"
#include "packages/vehicle/vehicle_chassis.h"
#include "packages/vehicle/vehicle_controller.h"
#include "packages/vehicle/vehicle_trials.h"

using namespace ks;
using namespace ks::vehicle;

namespace {

// The order matters: keys 1 to 4 index this list, and the first entry is the tuning used when no
// --tuning is given.
const char* kPresets[] = {"city_cab", "van", "limousine", "sports_car"};

std::string PresetPath(const char* name) { return std::string(KERBSIDE_VEHICLE_DATA) + "/" + name + ".json"; }

// The world shared by the headless and windowed runs. Call Build once, then Spawn for the first
// car and again for each reset or change of preset; PrintHud needs a spawned car.
struct Sandbox {
  Engine engine;
  // Null until the first Spawn, and pointing to a new object after each later one, so don't hold
  // on to the car or its components across a Spawn.
  GameObject* car = nullptr;
  GameObject* camera = nullptr;
  std::vector<std::pair<Vec3, Vec3>> boxes;  // center, size

  void Build(bool headless) {
    InstallPhysics(engine);
    // A headless run gets neither input nor audio. Spawn asks the engine for each of them and
    // leaves out what isn't there.
    if (!headless) {
      InstallInput(engine, false);
      InstallAudio(engine, false);
    }
    Engine::ConstructionScope scope(engine);
    auto& road = engine.CreateObject("ground").AddComponent<MeshCollider>();
    road.vertices = {{-1000, 0, -1000}, {1000, 0, -1000}, {-1000, 0, 1000}, {1000, 0, 1000}};
    // Two triangles share the edge between corners 1 and 2. Both are wound so that their cross
    // product points up; keep that if the corners change.
    road.indices = {0, 2, 1, 1, 2, 3};
    for (int i = 0; i < 12; ++i) {
      // The sine scatters the boxes up to 60 to either side, the same way on each run, while z
      // goes from 40 to 315 in steps of 25. A centre at height 1 with a height of 2 puts them
      // exactly on the ground.
      const Vec3 c(std::sin((i + 1) * 1.7f) * 60.0f, 1.0f, 40.0f + i * 25.0f), s(2.0f + i % 3, 2.0f, 2.0f + i % 2);
      GameObject& b = engine.CreateObject("box");
      b.transform().SetPosition(c);
      b.AddComponent<BoxCollider>().size = s;
      boxes.emplace_back(c, s);
    }
  }
  // Replaces the car with a new one at the origin, so a reset also restores fuel, gear and speed
  // to what a newly built vehicle has.
  void Spawn(const VehicleTuning& t) {
    // The old car stood in the same engine and may still be near the origin, so it goes before its
    // successor is built there.
    if (car) engine.DestroyNow(*car);
    car = &BuildVehicle(engine, t, Vec3(0, RestHeight(t), 0), Quat(1, 0, 0, 0), "car");
    if (Input* in = engine.Get<Input>()) ReadDevicesFrom(*in, *car->GetComponent<VehicleController>());
    if (engine.Get<Audio>()) car->AddComponent<VehicleSounds>();
    if (!camera) camera = &engine.CreateObject("camera");
    // The camera object is reused, but its chase component is replaced so that following starts
    // afresh. The old one is disabled first, leaving the new one alone in charge of the camera.
    if (auto* cam = camera->GetComponent<ChaseCamera>()) cam->SetEnabled(false), engine.Destroy(*cam);
    camera->AddComponent<ChaseCamera>().target = car;
  }
  void PrintHud() {
    auto* c = car->GetComponent<VehicleController>();
    std::printf("t %6.1f s  %6.1f km/h  %5.0f rpm  gear %2d  fuel %.5f  engine %s\n", engine.time().time, c->speedKmh(),
                c->rpm(), c->gear(), c->fuelTank.level(), c->engineRunning() ? "on" : "off");
  }
};

// Hands out the same input at each read, so a headless car holds constant pedals and steering.
class Script : public VehicleInputSource {
 public:
  VehicleInput input;
  VehicleInput ReadVehicleInput() override { return input; }
};

// The trials take nothing but the tuning, so the figures do not depend on the sandbox or on the
// script that was driven.
void PrintFigures(const VehicleTuning& t) {
  const TrialFigures f = RunTrials(t);
  std::printf("%-11s 0-100 km/h %5.2f s   top %5.1f km/h   100-0 km/h %4.1f m   full-lock roll %4.1f deg%s\n",
              t.name.c_str(), f.zeroTo100S, f.topSpeedKmh, f.brake100To0M, f.fullLockMaxRollDeg,
              f.rolledOver ? "  ROLLED OVER" : "");
}

int Headless(const VehicleTuning& t, float seconds, VehicleInput input) {
  Sandbox s;
  s.Build(true);
  s.Spawn(t);
  Script script;
  script.input = input;
  // The controller gets a pointer, so script has to outlive the stepping below.
  s.car->GetComponent<VehicleController>()->SetInputSource(&script);
  // Sixty steps make one simulated second, run as fast as the machine allows. 2.5 seconds give 150
  // steps and two printed lines, after steps 60 and 120.
  const int frames = static_cast<int>(seconds * 60.0f);
  for (int i = 1; i <= frames; ++i) {
    s.engine.Step(1.0 / 60.0);
    if (i % 60 == 0) s.PrintHud();
  }
  for (const char* p : kPresets) {
    // A new log for each preset keeps its messages under its own figures.
    Log log;
    PrintFigures(LoadVehicleTuning(PresetPath(p), log));
    for (const auto& e : log.entries()) std::printf("  %s\n", e.text.c_str());
  }
  return 0;
}

// Lines in world space, one colour each, drawn with a tiny shader.
struct LineBatch {
  std::vector<float> data;  // x y z r g b
  // Appends two vertices of six floats each. The attribute layout and the vertex count in Windowed
  // depend on this format.
  void Add(Vec3 a, Vec3 b, Vec3 c) {
    data.insert(data.end(), {a.x, a.y, a.z, c.r, c.g, c.b, b.x, b.y, b.z, c.r, c.g, c.b});
  }
  // Draws the twelve edges of a box given by half sizes around the origin of m. Bits 0, 1 and 2 of
  // a corner's number choose the sign of x, y and z: corner 5 is +x, -y, +z.
  void Box(const Mat4& m, Vec3 half, Vec3 c) {
    Vec3 v[8];
    for (int i = 0; i < 8; ++i)
      v[i] = Vec3(m * Vec4((i & 1 ? 1 : -1) * half.x, (i & 2 ? 1 : -1) * half.y, (i & 4 ? 1 : -1) * half.z, 1));
    // The corners of each pair differ in one bit, so they are joined by an edge: four pairs along
    // x, then four along y and four along z.
    const int e[24] = {0, 1, 2, 3, 4, 5, 6, 7, 0, 2, 1, 3, 4, 6, 5, 7, 0, 4, 1, 5, 2, 6, 3, 7};
    for (int i = 0; i < 24; i += 2) Add(v[e[i]], v[e[i + 1]], c);
  }
};

// Needs a current OpenGL context. Inputs 0 and 1 and the uniform m must match what Windowed sets
// up.
GLuint Shader() {
  const char* vs =
      "#version 330 core\nlayout(location=0) in vec3 p; layout(location=1) in vec3 c; uniform mat4 m; out vec3 vc;"
      "void main(){ vc=c; gl_Position=m*vec4(p,1); }";
  const char* fs = "#version 330 core\nin vec3 vc; out vec4 o; void main(){ o=vec4(vc,1); }";
  GLuint prog = glCreateProgram();
  for (auto [type, src] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
    GLuint sh = glCreateShader(type);
    glShaderSource(sh, 1, &src, nullptr);
    glCompileShader(sh);
    glAttachShader(prog, sh);
  }
  glLinkProgram(prog);
  return prog;
}

// The tuning is taken by value because keys 1 to 4 replace it; R and the drawing code then use the
// current one.
int Windowed(VehicleTuning t) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
    std::fprintf(stderr, "drive_sandbox: %s\n", SDL_GetError());
    return 1;
  }
  // SDL reads these attributes when it creates the window and context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* win = SDL_CreateWindow("drive sandbox", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
  // A failed window also leaves ctx null, so one check covers both failures.
  SDL_GLContext ctx = win ? SDL_GL_CreateContext(win) : nullptr;
  if (!ctx) {
    std::fprintf(stderr, "drive_sandbox: no OpenGL 3.3 window: %s\n", SDL_GetError());
    return 1;
  }
  // Waiting for the display refresh also paces the main loop, which has no delay of its own.
  SDL_GL_SetSwapInterval(1);
  Sandbox s;
  s.Build(false);
  s.Spawn(t);
  // Build(false) has installed the input service, so the lookup finds it.
  Input& input = *s.engine.Get<Input>();
  GLuint prog = Shader(), vao = 0, vbo = 0;
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  // A vertex is six 4-byte floats, hence the stride of 24, with the colour starting at byte 12.
  // The call records the buffer bound at that moment, so the binding must come first.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnable(GL_DEPTH_TEST);
  // Read after the setup, so the first step does not include loading time.
  Uint64 last = SDL_GetPerformanceCounter();
  double hudTimer = 0.0;
  for (bool running = true; running;) {
    for (SDL_Event e; SDL_PollEvent(&e);) {
      // The input service sees each event before the sandbox's own keys are handled.
      input.HandlePlatformEvent(e);
      if (e.type == SDL_QUIT || (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE)) running = false;
      // Key repeats are dropped, so holding E toggles the engine once instead of flickering it.
      if (e.type != SDL_KEYDOWN || e.key.repeat) continue;
      // Looked up for each key press, because an earlier event in the same loop may have spawned
      // another car.
      auto* c = s.car->GetComponent<VehicleController>();
      const SDL_Keycode k = e.key.keysym.sym;
      if (k == SDLK_e) c->ToggleEngine();
      if (k == SDLK_f) c->fuelTank.SetLevel(1.0f);
      if (k == SDLK_r) s.Spawn(t);
      if (k >= SDLK_1 && k <= SDLK_4) {
        Log log;
        // The digit key codes are consecutive, so the 3 key gives index 2, the limousine.
        t = LoadVehicleTuning(PresetPath(kPresets[k - SDLK_1]), log);
        s.Spawn(t);
        std::printf("%s\n", t.name.c_str());
      }
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    const double dt = static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
    last = now;
    s.engine.Step(dt);
    // Counts real time, unlike the headless run, which counts steps.
    if ((hudTimer += dt) >= 1.0) {
      hudTimer = 0.0;
      s.PrintHud();
    }

    int w = 0, h = 0;
    // The drawable size is in pixels and can differ from the window size on high-density displays.
    SDL_GL_GetDrawableSize(win, &w, &h);
    glViewport(0, 0, w, h);
    glClearColor(0.45f, 0.62f, 0.8f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    LineBatch lines;
    const Vec3 carPos = s.car->transform().position();
    // The grid follows the car in whole cells of 5, so its lines stay on the same world positions
    // and the ground seems to stand still. At x = 12.6 the centre snaps to 15.
    const float gx = std::round(carPos.x / 5) * 5, gz = std::round(carPos.z / 5) * 5;
    for (int i = -40; i <= 40; ++i) {
      lines.Add(Vec3(gx + i * 5.0f, 0, gz - 200), Vec3(gx + i * 5.0f, 0, gz + 200), Vec3(0.3f, 0.35f, 0.3f));
      lines.Add(Vec3(gx - 200, 0, gz + i * 5.0f), Vec3(gx + 200, 0, gz + i * 5.0f), Vec3(0.3f, 0.35f, 0.3f));
    }
    for (const auto& [c, size] : s.boxes) lines.Box(glm::translate(Mat4(1), c), size * 0.5f, Vec3(0.9f, 0.5f, 0.1f));
    const Mat4 carM = s.car->transform().localToWorldMatrix();
    // The right-hand matrix applies first: the box is moved to its place in the car's own frame,
    // then carried into the world.
    lines.Box(carM * glm::translate(Mat4(1), t.body.boxCenterM), t.body.sizeM * 0.5f, Vec3(1.0f, 0.85f, 0.0f));
    const auto* chassis = s.car->GetComponent<VehicleChassis>();
    for (int i = 0; i < VehicleChassis::kWheelCount; ++i) {
      const RaycastWheel& wheel = chassis->wheel(i);
      // The hub hangs below its mount by the part of the travel that isn't compressed: with 0.3 of
      // travel and 0.1 of compression it sits 0.2 down along the car's up axis.
      const Vec3 hub = s.car->transform().TransformPoint(wheel.mount()) -
                       s.car->transform().up() * (t.wheels.suspensionTravelM - wheel.compression());
      // The box takes the car's rotation alone, so steering and spin are not drawn. Slip above 0.1
      // turns it red.
      lines.Box(glm::translate(Mat4(1), hub) * glm::mat4_cast(s.car->transform().rotation()),
                Vec3(0.12f, t.wheels.radiusM, t.wheels.radiusM), wheel.slip() > 0.1f ? Vec3(1, 0, 0) : Vec3(0.1f));
    }
    // Left-handed view: the camera looks along its +Z.
    const Transform& cam = s.camera->transform();
    const Mat4 view = glm::lookAtLH(cam.position(), cam.position() + cam.forward(), cam.up());
    // The max avoids dividing by zero when the window has no height. The NO variant maps depth to
    // -1 to 1, OpenGL's default range.
    const Mat4 proj = glm::perspectiveLH_NO(glm::radians(60.0f), static_cast<float>(w) / std::max(h, 1), 0.1f, 500.0f);
    // There is no model matrix, as the lines are already in world space.
    const Mat4 mvp = proj * view;
    glUseProgram(prog);
    glUniformMatrix4fv(glGetUniformLocation(prog, "m"), 1, GL_FALSE, glm::value_ptr(mvp));
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lines.data.size() * sizeof(float)), lines.data.data(),
                 GL_STREAM_DRAW);
    // Six floats make a vertex, and GL_LINES takes the vertices in pairs.
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines.data.size() / 6));
    SDL_GL_SwapWindow(win);
  }
  // The engine shuts down while SDL is still running; then the context, the window and SDL go in
  // the reverse order of their creation.
  s.engine.Shutdown();
  SDL_GL_DeleteContext(ctx);
  SDL_DestroyWindow(win);
  SDL_Quit();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool headless = false;
  float seconds = 10.0f;
  VehicleInput scripted;
  // Without --throttle a headless run drives at full throttle, straight ahead unless --steer is
  // given.
  scripted.throttle = 1.0f;
  std::string tuningFile = PresetPath(kPresets[0]);
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--headless")
      headless = true;
    else if (a == "--seconds" && hasValue)
      seconds = std::strtof(argv[++i], nullptr);
    else if (a == "--throttle" && hasValue)
      scripted.throttle = std::strtof(argv[++i], nullptr);
    else if (a == "--steer" && hasValue)
      scripted.steer = std::strtof(argv[++i], nullptr);
    else if (a == "--tuning" && hasValue)
      tuningFile = argv[++i];
    else {
      std::fprintf(stderr,
                   "usage: drive_sandbox [--tuning FILE] [--headless [--seconds N] [--throttle T] [--steer S]]\n");
      return 2;
    }
  }
  Log log;
  const VehicleTuning t = LoadVehicleTuning(tuningFile, log);
  // Messages about the chosen tuning go to stderr, apart from the figures on stdout.
  for (const auto& e : log.entries()) std::fprintf(stderr, "%s\n", e.text.c_str());
  // Rejects NaN, infinity, negative times and more than an hour, falling back to 10 seconds. That
  // keeps the frame count in Headless at 216000 or less, so its cast to int cannot overflow.
  if (!std::isfinite(seconds) || seconds < 0 || seconds > 3600) seconds = 10.0f;
  // The time and the scripted input matter to the headless run alone; a windowed run is driven by
  // the devices.
  return headless ? Headless(t, seconds, scripted) : Windowed(t);
}

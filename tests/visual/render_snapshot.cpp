// Opens a real window, draws the test town by day and by night at quality 0 and 5 with a few UI
// elements on top, saves each frame as a PNG and checks the files: not blank, the magenta
// marker where the camera maths puts it (right of centre, as +X is right), the UI rectangles at
// their pixels and cut by their clip rectangle, the camera-mode canvas drawn, lit windows at
// night, the minimap texture on its sign and, through a raw image, on the overlay the right way
// up, and two overlapping see-through panes of different meshes and materials blended far to
// near.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/testbed/testbed.h"
#include "engine/render/camera.h"
#include "engine/render/draw_reach.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scene/engine.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_mesh.h"

namespace ks {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
// Overlay: a solid orange rectangle, a checker image, and a blue rectangle whose clip keeps
// only its left half.
constexpr Vec4 kOrange{1.0f, 0.5f, 0.0f, 1.0f};
constexpr Vec4 kBlue{0.0f, 0.2f, 1.0f, 1.0f};
constexpr Vec4 kGreen{0.0f, 1.0f, 0.25f, 1.0f};
constexpr Vec4 kOrangeRect{40, 40, 200, 60};  // x, y (top left), w, h in window pixels
constexpr Vec4 kCheckerRect{40, 120, 64, 64};
constexpr Vec4 kBlueRect{40, 200, 200, 40};
constexpr Vec4 kGreenRect{1040, 40, 200, 40};  // camera-mode canvas on the main camera
// The minimap's render target on the overlay, zoomed on the magenta marker: it sits near the
// bottom of the map (the map looks down with +Z up), so a picture upside down misses it.
constexpr Vec4 kMapRect{1100, 110, 120, 120};
// Two panes seen through each other in the sky, left of centre: blue 20 m away, red 30 m.
constexpr Vec2 kPanesPixel{420, 140};  // window pixels from the top left

void AddQuad(UiDrawList& list, Vec4 r, Vec4 color, UiImagePtr image = nullptr, Vec4 clip = {0, 0, -1, -1}) {
  const uint32_t base = static_cast<uint32_t>(list.vertices.size());
  list.vertices.push_back({{r.x, r.y}, {0, 0}, color});
  list.vertices.push_back({{r.x + r.z, r.y}, {1, 0}, color});
  list.vertices.push_back({{r.x + r.z, r.y + r.w}, {1, 1}, color});
  list.vertices.push_back({{r.x, r.y + r.w}, {0, 1}, color});
  const uint32_t first = static_cast<uint32_t>(list.indices.size());
  list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  UiBatch batch;
  batch.image = std::move(image);
  batch.clip = clip;
  batch.firstIndex = first;
  batch.indexCount = 6;
  list.batches.push_back(std::move(batch));
}

class FakeUi : public Service, public UiDrawSource {
 public:
  FakeUi(const void* camera, UiEngineTexture minimap) {
    auto checker = std::make_shared<UiImage>();
    checker->id = 1;
    checker->width = checker->height = 8;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const uint8_t v = ((x / 4 + y / 4) % 2) ? 255 : 0;
        checker->rgba.insert(checker->rgba.end(), {v, v, v, 255});
      }
    AddQuad(overlay_, kOrangeRect, kOrange);
    AddQuad(overlay_, kCheckerRect, Vec4(1.0f), checker);
    AddQuad(overlay_, kBlueRect, kBlue, nullptr, {kBlueRect.x, kBlueRect.y, kBlueRect.z * 0.5f, kBlueRect.w});
    if (minimap) {
      // What a RawImage on a canvas writes: the map covers x -110..110 and z -50..170 around
      // its camera; the marker stands at x 12, z -34.
      RawImage raw;
      raw.texture = std::move(minimap);
      const float u = 0.5f + 12.0f / 220.0f, v = 0.5f + (60.0f + 34.0f) / 220.0f;
      raw.uvRect = {u - 0.05f, v - 0.05f, u + 0.05f, v + 0.05f};
      UiMeshBuilder mesh(overlay_);
      raw.Populate(mesh, {{kMapRect.x, kMapRect.y, kMapRect.z, kMapRect.w}, 1.0f, Vec4(1.0f)});
    }
    onCamera_.camera = camera;
    AddQuad(onCamera_, kGreenRect, kGreen);
  }
  void CollectUiDrawLists(int, int, std::vector<const UiDrawList*>& out) override {
    out.push_back(&onCamera_);
    out.push_back(&overlay_);
  }

 private:
  UiDrawList overlay_, onCamera_;
};

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  Vec3 At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return {rgb[i] / 255.0f, rgb[i + 1] / 255.0f, rgb[i + 2] / 255.0f};
  }
};

bool Load(const std::string& path, Image& out) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return false;
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(loaded);
  if (!rgb) return false;
  out.width = rgb->w;
  out.height = rgb->h;
  out.rgb.resize(static_cast<size_t>(rgb->w) * rgb->h * 3);
  for (int y = 0; y < rgb->h; ++y)
    std::memcpy(&out.rgb[static_cast<size_t>(y) * rgb->w * 3], static_cast<uint8_t*>(rgb->pixels) + y * rgb->pitch,
                static_cast<size_t>(rgb->w) * 3);
  SDL_FreeSurface(rgb);
  return true;
}

int failures = 0;
void Check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
  if (!ok) ++failures;
}

bool Near(Vec3 a, Vec4 b, float eps = 0.03f) {
  return std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps && std::fabs(a.z - b.z) < eps;
}

// Share of a square of pixels around (x, y) for which `test` holds.
template <class F>
float Share(const Image& img, int cx, int cy, int half, F test) {
  int hit = 0, all = 0;
  for (int y = cy - half; y <= cy + half; ++y)
    for (int x = cx - half; x <= cx + half; ++x) {
      if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
      ++all;
      hit += test(img.At(x, y)) ? 1 : 0;
    }
  return all ? static_cast<float>(hit) / all : 0.0f;
}

float MeanBrightness(const Image& img, int y0, int y1) {
  double sum = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < img.width; ++x) {
      const Vec3 c = img.At(x, y);
      sum += (c.r + c.g + c.b) / 3.0;
    }
  return static_cast<float>(sum / (static_cast<double>(y1 - y0) * img.width));
}

// The share of colour values two same-sized pictures differ in by more than a rounding step.
double ShareDiffering(const Image& a, const Image& b) {
  size_t differing = 0;
  for (size_t i = 0; i < a.rgb.size(); ++i) differing += std::abs(int(a.rgb[i]) - int(b.rgb[i])) > 12 ? 1 : 0;
  return static_cast<double>(differing) / static_cast<double>(a.rgb.size());
}

int Run(const std::filesystem::path& outDir) {
  std::filesystem::create_directories(outDir);
  std::string error;
  WindowOptions wo;
  wo.width = kWidth;
  wo.height = kHeight;
  wo.vsync = false;
  auto window = Window::Open(wo, &error);
  if (!window) {
    std::fprintf(stderr, "render_snapshot: %s\n", error.c_str());
    return 1;
  }
  Engine::Options eo;
  eo.headless = false;
  auto engine = std::make_unique<Engine>(eo);
  Renderer& renderer = InstallRenderer(*engine, window.get());
  Testbed town = BuildRenderTestbed(*engine);
  UiEngineTexture minimap;
  if (town.minimapCamera) minimap = town.minimapCamera->targetTexture;
  engine->Install(std::make_unique<FakeUi>(static_cast<const void*>(town.camera), minimap));
  {
    // The nearer pane is listed first and its group would draw first: only sorting the
    // see-through instances far to near, across groups, puts blue over red.
    Engine::ConstructionScope scope(*engine);
    const Ray ray = town.camera->ScreenPointToRay({kPanesPixel.x, kHeight - 1 - kPanesPixel.y}, kWidth, kHeight);
    const Quat facing = town.camera->transform().rotation();
    struct Pane {
      const char* name;
      float distance, size;
      Vec4 color;
    };
    for (const Pane& p : {Pane{"Near Pane", 20.0f, 3.0f, {0.0f, 0.0f, 1.0f, 0.5f}},
                          Pane{"Far Pane", 30.0f, 5.0f, {1.0f, 0.0f, 0.0f, 0.5f}}}) {
      MeshBuilder quad;
      const float h = p.size * 0.5f;
      quad.AddPolygon({{-h, -h, 0.0f}, {h, -h, 0.0f}, {h, h, 0.0f}, {-h, h, 0.0f}}, -kForward, Vec4(1.0f));
      auto glass = Material::Create(p.color, Material::Shading::Transparent);
      glass->SetColor("_EmissionColor", Vec4(Vec3(p.color) * 0.6f, 1.0f));
      GameObject& o = engine->CreateObject(p.name);
      o.transform().SetPosition(ray.origin + ray.direction * p.distance);
      o.transform().SetRotation(facing);
      auto& r = o.AddComponent<MeshRenderer>(quad.Build(), glass);
      r.castShadows = false;
    }
  }

  struct Shot {
    std::string name;
    bool night;
    int quality;
    Image image;
  };
  std::vector<Shot> shots = {
      {"day_q5", false, 5, {}}, {"day_q0", false, 0, {}}, {"night_q5", true, 5, {}}, {"night_q0", true, 0, {}}};
  for (Shot& s : shots) {
    ApplyTestbedLook(town, s.night);
    renderer.quality().SetQualityLevel(s.quality);
    for (int i = 0; i < 3; ++i) {
      engine->Step(1.0 / 60.0);
      if (i < 2) window->Swap();
    }
    const std::string path = (outDir / ("testbed_" + s.name + ".png")).string();
    Check(window->SaveScreenshot(path, &error), "saved " + path + (error.empty() ? "" : ": " + error));
    window->Swap();
    Check(Load(path, s.image) && s.image.width == kWidth && s.image.height == kHeight,
          s.name + " reads back at 1280x720");
    std::printf("     %s: %d draw calls, %d instances, %ld triangles, %d shadow casters\n", s.name.c_str(),
                renderer.stats().drawCalls, renderer.stats().instances, renderer.stats().triangles,
                renderer.stats().shadowCasters);
  }

  // A post beyond half the shadow reach casts as scenery, not as a prop or a person (their
  // shadows there are a texel or two).
  {
    ApplyTestbedLook(town, false);
    renderer.quality().SetQualityLevel(4);
    const QualityLevel& q = renderer.quality().current();
    GameObject& post = engine->CreateObject("far post");
    const Transform& eye = town.camera->transform();
    Vec3 at = eye.position() + glm::normalize(Vec3(eye.forward().x, 0.0f, eye.forward().z)) * (q.shadowDistance * 0.7f);
    post.transform().SetPosition({at.x, 0.0f, at.z});
    MeshRenderer& r = post.AddComponent<MeshRenderer>(MeshBuilder().AddBox({0, 2, 0}, {0.3f, 4, 0.3f}, Vec4(1)).Build(),
                                                      Material::Create());
    auto castersAs = [&](DrawDetail detail) {
      r.detail = detail;
      engine->Step(1.0 / 60.0);
      window->Swap();
      return renderer.stats().shadowCasters;
    };
    const int asScenery = castersAs(DrawDetail::Scenery), asProp = castersAs(DrawDetail::Prop),
              asFigure = castersAs(DrawDetail::Figure);
    Check(asScenery == asProp + 1 && asFigure == asProp, "a far post casts as scenery (" + std::to_string(asScenery) +
                                                             " casters) but not as a prop (" + std::to_string(asProp) +
                                                             ") or a person (" + std::to_string(asFigure) + ")");
    engine->Destroy(post);
    engine->Step(1.0 / 60.0);
    window->Swap();
  }

  // Static batching merges most of the town into a few meshes; the picture must be the same as
  // drawn instanced.
  Image batched;
  {
    ApplyTestbedLook(town, false);
    renderer.quality().SetQualityLevel(5);
    renderer.staticBatching = true;
    for (int i = 0; i < 3; ++i) {
      engine->Step(1.0 / 60.0);
      if (i < 2) window->Swap();
    }
    const std::string path = (outDir / "testbed_day_q5_batched.png").string();
    Check(window->SaveScreenshot(path, &error) && Load(path, batched), "saved " + path);
    Check(renderer.stats().staticBatches > 0,
          "static batches drawn (" + std::to_string(renderer.stats().staticBatches) + ")");
    window->Swap();
    renderer.staticBatching = false;
    const Image& instanced = shots[0].image;
    if (instanced.rgb.size() == batched.rgb.size() && !batched.rgb.empty()) {
      const double share = ShareDiffering(batched, instanced);
      Check(share < 0.002,
            "batched and instanced frames match (" + std::to_string(share * 100.0) + "% of values differ)");
    }
  }

  // As play draws: shadows a frame ahead (the scene reads the map drawn the frame before, with
  // that frame's matrix) and each frame presented late, when the next one first draws into the
  // window. With the camera still, the picture is the one drawn with this frame's map at once.
  {
    ApplyTestbedLook(town, false);
    renderer.quality().SetQualityLevel(5);
    renderer.shadowsAhead = true;
    renderer.presentLate = true;
    for (int i = 0; i < 4; ++i) engine->Step(1.0 / 60.0);
    Image ahead;
    const std::string path = (outDir / "testbed_day_q5_shadows_ahead.png").string();
    Check(window->SaveScreenshot(path, &error) && Load(path, ahead), "saved " + path);
    renderer.presentLate = false;
    Check(renderer.PresentPending(), "the last frame drawn waits to be presented");
    renderer.shadowsAhead = false;
    const Image& inFrame = shots[0].image;
    if (inFrame.rgb.size() == ahead.rgb.size() && !ahead.rgb.empty()) {
      const double share = ShareDiffering(ahead, inFrame);
      Check(share < 0.002, "drawn as in play, the picture matches the one drawn at once (" +
                               std::to_string(share * 100.0) + "% of values differ)");
    }
  }

  const Vec3 markerCenter = town.marker->transform().position() + Vec3(0.0f, 1.0f, 0.0f);
  const Vec3 onScreen = town.camera->WorldToScreenPoint(markerCenter, kWidth, kHeight);
  const int mx = static_cast<int>(onScreen.x), my = kHeight - 1 - static_cast<int>(onScreen.y);
  Check(mx > kWidth / 2 && mx < kWidth && my > 0 && my < kHeight, "the marker (at +X) projects right of centre");
  auto magenta = [](Vec3 c) { return c.r > 0.75f && c.g < 0.25f && c.b > 0.75f; };
  auto pixelAt = [](const Image& img, Vec4 r, float fx, float fy) {
    return img.At(static_cast<int>(r.x + r.z * fx), static_cast<int>(r.y + r.w * fy));
  };
  for (const Shot& s : shots) {
    if (s.image.rgb.empty()) continue;
    const Image& img = s.image;
    std::set<uint32_t> colors;
    for (size_t i = 0; i + 2 < img.rgb.size(); i += 3 * 7)
      colors.insert(img.rgb[i] << 16 | img.rgb[i + 1] << 8 | img.rgb[i + 2]);
    Check(colors.size() > 500, s.name + ": not blank (" + std::to_string(colors.size()) + " colours sampled)");
    Check(Share(img, mx, my, 3, magenta) > 0.6f, s.name + ": magenta marker where the camera maths puts it");
    Check(Share(img, kWidth - mx, my, 3, magenta) < 0.1f, s.name + ": nothing magenta at the mirrored spot");
    {
      const Vec3 at = town.camera->WorldToScreenPoint(town.icon->transform().position(), kWidth, kHeight);
      const int ix = static_cast<int>(at.x), iy = kHeight - 1 - static_cast<int>(at.y);
      auto yellow = [](Vec3 c) { return c.r > 0.7f && c.g > 0.55f && c.b < 0.3f; };
      Check(ix < kWidth / 2 && Share(img, ix, iy, 2, yellow) > 0.6f,
            s.name + ": the icon sprite over the street (at -X)");
    }
    Check(Near(pixelAt(img, kOrangeRect, 0.5f, 0.5f), kOrange), s.name + ": orange overlay rectangle in place");
    Check(!Near(pixelAt(img, kOrangeRect, 0.5f, -0.2f), kOrange), s.name + ": nothing orange above it");
    Check(Near(pixelAt(img, kCheckerRect, 0.25f, 0.25f), Vec4(0, 0, 0, 1)) &&
              Near(pixelAt(img, kCheckerRect, 0.75f, 0.25f), Vec4(1, 1, 1, 1)),
          s.name + ": UI image drawn with its pixels (black then white)");
    Check(Near(pixelAt(img, kBlueRect, 0.25f, 0.5f), kBlue) && !Near(pixelAt(img, kBlueRect, 0.75f, 0.5f), kBlue),
          s.name + ": clip rectangle keeps the left half of the blue bar only");
    Check(Near(pixelAt(img, kGreenRect, 0.5f, 0.5f), kGreen), s.name + ": camera-mode canvas drawn after its camera");
    if (town.minimapCamera) {
      const int cx = static_cast<int>(kMapRect.x + kMapRect.z / 2), cy = static_cast<int>(kMapRect.y + kMapRect.w / 2);
      Check(Share(img, cx, cy, 50, magenta) > 0.005f && Share(img, cx, cy, 50, magenta) < 0.5f,
            s.name + ": the raw image shows the minimap target, marker in place (" +
                std::to_string(Share(img, cx, cy, 50, magenta)) + " magenta)");
    }
    {
      const Vec3 c = img.At(static_cast<int>(kPanesPixel.x), static_cast<int>(kPanesPixel.y));
      Check(c.b > c.r + 0.15f, s.name + ": the near blue pane blends over the far red one (r " + std::to_string(c.r) +
                                   ", b " + std::to_string(c.b) + ")");
    }
    int warm = 0;
    for (int y = 0; y < img.height; y += 2)
      for (int x = 0; x < img.width; x += 2) {
        const Vec3 c = img.At(x, y);
        warm += (c.r > 0.75f && c.g > 0.5f && c.g < 0.9f && c.b < 0.55f) ? 1 : 0;
      }
    if (s.night) Check(warm > 400, s.name + ": lit windows and lamps (" + std::to_string(warm) + " warm pixels)");
  }
  const Image& dayQ5 = shots[0].image;
  const Image& dayQ0 = shots[1].image;
  const Image& nightQ5 = shots[2].image;
  if (!dayQ5.rgb.empty() && !nightQ5.rgb.empty()) {
    const float day = MeanBrightness(dayQ5, 0, 60), night = MeanBrightness(nightQ5, 0, 60);
    Check(day > 0.5f && night < 0.2f,
          "sky: bright by day, dark by night (" + std::to_string(day) + " / " + std::to_string(night) + ")");
    const Vec3 sky = dayQ5.At(kWidth / 2, 5);
    Check(sky.b > sky.r, "the day sky is blue at the top");
  }
  if (!dayQ5.rgb.empty() && !dayQ0.rgb.empty()) {
    // Level 5 has shadows, level 0 none: the streets between the houses are darker at 5.
    const float q5 = MeanBrightness(dayQ5, kHeight / 3, kHeight), q0 = MeanBrightness(dayQ0, kHeight / 3, kHeight);
    Check(q5 < q0 - 0.02f,
          "shadows darken the town at quality 5 (" + std::to_string(q5) + " vs " + std::to_string(q0) + ")");
  }
  if (!dayQ5.rgb.empty() && town.minimapCamera) {
    // The minimap sign shows the town from above: many colours, not its clear colour only.
    GameObject* sign = nullptr;
    engine->VisitObjects(false, [&](GameObject& o) {
      if (o.name == "Minimap Sign") sign = &o;
      return sign == nullptr;
    });
    if (sign) {
      const Vec3 c = town.camera->WorldToScreenPoint(sign->transform().position() + Vec3(0, 3, 0), kWidth, kHeight);
      std::set<uint32_t> colors;
      for (int y = -12; y <= 12; y += 2)
        for (int x = -12; x <= 12; x += 2) {
          const Vec3 p = dayQ5.At(static_cast<int>(c.x) + x, kHeight - 1 - static_cast<int>(c.y) + y);
          colors.insert(static_cast<uint32_t>(p.r * 31) << 10 | static_cast<uint32_t>(p.g * 31) << 5 |
                        static_cast<uint32_t>(p.b * 31));
        }
      Check(colors.size() > 3, "the minimap texture shows on its sign (" + std::to_string(colors.size()) + " colours)");
    }
  }
  renderer.ReleaseWindow();
  engine.reset();
  window.reset();
  std::printf("%s\n", failures ? "render_snapshot: FAILED" : "render_snapshot: all checks passed");
  return failures ? 1 : 0;
}

}  // namespace
}  // namespace ks

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: render_snapshot OUTPUT_DIR\n");
    return 2;
  }
  return ks::Run(argv[1]);
}

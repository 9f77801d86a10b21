#include "content/people/person_builder.h"

#include <algorithm>
#include <array>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "content/anim/builtin_animations.h"
#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/render/draw_reach.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/engine.h"

namespace ks {
namespace {

// Proportions of a 1.78 m figure; every length is scaled by height / kReference.
constexpr float kReference = 1.78f;
// Height of the hips above the person's origin, which is at the soles. The other lengths here are
// offsets from a parent joint to its child.
constexpr float kHipHeight = 0.92f;
constexpr float kUpperLeg = 0.44f;
constexpr float kSpineUp = 0.08f;
constexpr float kNeck = 0.52f;
constexpr float kShoulder = 0.44f;
constexpr float kUpperArm = 0.29f;

// Scales the colour and leaves alpha alone; a factor below 1 darkens.
Vec4 Shade(Vec4 c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// One bone's mesh, put together from turned and boxed parts in the bone's own space, and its
// far mesh: turned parts with half the sides, without the features a few centimetres across
// (eyes, brows, nose, mouth, ears), which are under a pixel where it is drawn.
class Parts {
 public:
  explicit Parts(float scale) : scale_(scale) {}
  // A lathe profile of (radius, y); `squash` scales x and z afterwards (torsos are flatter than round).
  Parts& Lathe(const std::vector<Vec2>& profile, Vec4 color, Vec3 at = Vec3(0.0f), Vec2 squash = {1.0f, 1.0f},
               float tiltX = 0.0f, int segments = 10) {
    Mat4 m = glm::scale(Mat4(1.0f), Vec3(scale_));
    m = glm::translate(m, at);
    if (tiltX != 0.0f) m = glm::rotate(m, glm::radians(tiltX), kRight);
    m = glm::scale(m, Vec3(squash.x, 1.0f, squash.y));
    near_.AddMesh(*MeshBuilder().AddLathe(profile, segments, color).Build(), m);
    far_.AddMesh(*MeshBuilder().AddLathe(profile, FarSides(segments), color).Build(), m);
    return *this;
  }
  Parts& Box(Vec3 center, Vec3 size, Vec4 color) {
    near_.AddBox(center * scale_, size * scale_, color);
    if (std::max({size.x, size.y, size.z}) >= kFarFeature) far_.AddBox(center * scale_, size * scale_, color);
    return *this;
  }
  Parts& Cylinder(Vec3 base, float radius, float height, Vec4 color) {
    near_.AddCylinder(base * scale_, radius * scale_, height * scale_, 10, color);
    far_.AddCylinder(base * scale_, radius * scale_, height * scale_, FarSides(10), color);
    return *this;
  }
  void Attach(GameObject& bone, const MaterialPtr& material) {
    MeshRenderer& r = bone.AddComponent<MeshRenderer>(near_.Build(), material);
    r.lodMesh = far_.Build();
    r.detail = DrawDetail::Figure;
  }

 private:
  static constexpr float kFarFeature = 0.05f;  // m: smaller boxes are left out of the far mesh
  // Twelve sides become six and eight become four; the floor of four keeps a turned part solid.
  static int FarSides(int sides) { return std::max(4, sides / 2); }
  float scale_;
  MeshBuilder near_, far_;
};

// Only the radius grows, so a stout person is no taller and the joints still meet. Points at
// radius 0 stay on the axis, which keeps the ends closed.
std::vector<Vec2> Widened(std::vector<Vec2> profile, float girth) {
  for (Vec2& p : profile) p.x *= girth;
  return profile;
}

// Clothes, hair and shoes use this material as well as skin. It is made on the first call and
// every bone shares it, so a change to it shows on all people.
const MaterialPtr& SkinMaterial() {
  // Vertex colours carry the look; one lit material lets people share draw calls.
  static const MaterialPtr material = [] {
    MaterialPtr m = Material::Create(Vec4(1.0f));
    m->SetFloat("_Glossiness", 0.15f);
    return m;
  }();
  return material;
}

// The position is relative to the parent and must already be scaled by the caller.
GameObject& MakeBone(Engine& e, const char* name, GameObject& parent, Vec3 localPosition) {
  GameObject& bone = e.CreateObject(name, &parent);
  bone.transform().SetLocalPosition(localPosition);
  return bone;
}

// Adds neck, skull, face and hair in the head bone's space, with the face towards +z.
void DressHead(Parts& p, const PersonLook& look) {
  const Vec4 skin = look.skin;
  p.Cylinder({0, -0.03f, 0}, 0.045f, 0.08f, Shade(skin, 0.92f));
  // Widest low on the face, so the cheeks face the sun instead of falling into shadow.
  p.Lathe({{0, 0.03f},
           {0.082f, 0.034f},
           {0.099f, 0.055f},
           {0.106f, 0.1f},
           {0.104f, 0.16f},
           {0.092f, 0.2f},
           {0.07f, 0.232f},
           {0.038f, 0.25f},
           {0, 0.255f}},
          skin, Vec3(0.0f), {0.95f, 1.0f}, 0.0f, 12);
  const Vec4 eye = Rgb(40, 32, 34);
  // The features are centred about on the skull's surface, so roughly half their depth stands out.
  // At eye height the skull's radius is near 0.105, which at x = 0.037 puts the surface at z =
  // 0.097, the eye's centre. Reshaping the skull means moving these too.
  for (float x : {-0.037f, 0.037f}) {
    p.Box({x, 0.142f, 0.097f}, {0.018f, 0.024f, 0.016f}, eye);
    p.Box({x, 0.172f, 0.095f}, {0.034f, 0.008f, 0.012f}, Shade(look.hairColor, 0.9f));  // brows
  }
  p.Box({0, 0.118f, 0.103f}, {0.02f, 0.035f, 0.024f}, Shade(skin, 0.94f));
  p.Box({0, 0.083f, 0.093f}, {0.036f, 0.009f, 0.01f}, look.female ? Rgb(196, 80, 92) : Rgb(150, 78, 70));
  for (float x : {-0.104f, 0.104f}) p.Box({x, 0.13f, -0.005f}, {0.016f, 0.04f, 0.03f}, Shade(skin, 0.9f));  // ears
  const Vec4 hair = look.hairColor;
  // The cap's radius, up to 0.116, exceeds the skull's 0.106, so the skin does not show through.
  // Long hair, bun and ponytail are added over it below.
  if (look.hair != PersonLook::Hair::Bald) {
    // A cap tilted back: high over the brow, low over the nape.
    p.Lathe({{0.114f, -0.035f}, {0.116f, 0.02f}, {0.09f, 0.075f}, {0.05f, 0.1f}, {0, 0.107f}}, hair,
            {0, 0.16f, -0.004f}, {1.0f, 1.02f}, -24.0f, 12);
  } else {
    p.Box({0, 0.13f, -0.085f}, {0.17f, 0.05f, 0.05f}, hair);  // what is left at the back
  }
  // Short and Bald need nothing more and take the default.
  switch (look.hair) {
    case PersonLook::Hair::Long:
      p.Box({0, 0.06f, -0.072f}, {0.2f, 0.22f, 0.07f}, hair);
      for (float x : {-0.095f, 0.095f}) p.Box({x, 0.08f, -0.02f}, {0.035f, 0.17f, 0.09f}, hair);
      break;
    case PersonLook::Hair::Bun:
      p.Lathe({{0, -0.05f}, {0.045f, -0.035f}, {0.058f, 0.0f}, {0.045f, 0.035f}, {0, 0.05f}}, hair,
              {0, 0.225f, -0.085f});
      break;
    case PersonLook::Hair::Ponytail:
      p.Lathe({{0, -0.16f}, {0.028f, -0.13f}, {0.04f, -0.04f}, {0.03f, 0.0f}, {0, 0.01f}}, hair, {0, 0.19f, -0.115f},
              {1.0f, 1.0f}, 18.0f, 8);
      break;
    default:
      break;
  }
}

}  // namespace

// The table is built once and returned by reference, so it stays valid for later callers. The
// values are positional: they must follow the order of PersonLook's fields, and two neighbouring
// flags swapped there would still compile.
const std::vector<PersonLook>& PersonLooks() {
  using H = PersonLook::Hair;
  // skin, hair, shirt, legs, shoes
  static const std::vector<PersonLook> looks = {
      {false, 1.80f, 1.0f, Rgb(236, 196, 160), Rgb(74, 48, 30), Rgb(232, 108, 84), Rgb(52, 72, 110), Rgb(40, 34, 30),
       H::Short, false, false},
      {true, 1.66f, 0.92f, Rgb(198, 140, 100), Rgb(30, 22, 20), Rgb(64, 170, 160), Rgb(120, 60, 110), Rgb(150, 40, 50),
       H::Long, true, false},
      {false, 1.74f, 1.15f, Rgb(120, 80, 56), Rgb(22, 18, 16), Rgb(240, 190, 70), Rgb(90, 84, 70), Rgb(60, 42, 30),
       H::Bald, false, false},
      {true, 1.70f, 0.95f, Rgb(245, 214, 190), Rgb(226, 182, 96), Rgb(150, 180, 235), Rgb(48, 56, 80),
       Rgb(240, 240, 236), H::Ponytail, false, true},
      {false, 1.86f, 0.95f, Rgb(226, 178, 136), Rgb(160, 70, 36), Rgb(110, 180, 110), Rgb(190, 168, 120),
       Rgb(110, 70, 40), H::Short, false, true},
      {true, 1.62f, 1.05f, Rgb(160, 104, 72), Rgb(40, 26, 20), Rgb(250, 150, 170), Rgb(50, 60, 100), Rgb(30, 30, 34),
       H::Bun, true, false},
      {false, 1.70f, 1.08f, Rgb(240, 206, 176), Rgb(200, 200, 196), Rgb(70, 90, 150), Rgb(70, 70, 74), Rgb(40, 34, 30),
       H::Short, false, true},
      {true, 1.74f, 0.9f, Rgb(230, 186, 150), Rgb(130, 46, 30), Rgb(170, 140, 210), Rgb(40, 40, 44), Rgb(160, 40, 60),
       H::Long, false, false},
      {false, 1.78f, 1.0f, Rgb(96, 62, 44), Rgb(18, 14, 12), Rgb(245, 245, 240), Rgb(40, 70, 120), Rgb(220, 60, 50),
       H::Short, false, false},
      {true, 1.68f, 1.0f, Rgb(214, 162, 120), Rgb(60, 36, 24), Rgb(250, 120, 70), Rgb(90, 120, 70), Rgb(100, 64, 40),
       H::Bun, true, true},
  };
  return looks;
}

// The look depends on the order of the draws. Adding, removing or moving one changes the people
// that a given seed produces, and a woman takes one draw more than a man.
PersonLook RandomLook(Random& random) {
  static const std::array<Vec4, 7> skins = {Rgb(245, 214, 190), Rgb(236, 196, 160), Rgb(226, 178, 136),
                                            Rgb(198, 140, 100), Rgb(160, 104, 72),  Rgb(120, 80, 56),
                                            Rgb(96, 62, 44)};
  static const std::array<Vec4, 6> hairs = {Rgb(22, 18, 16),   Rgb(60, 36, 24),  Rgb(110, 70, 40),
                                            Rgb(226, 182, 96), Rgb(160, 70, 36), Rgb(200, 200, 196)};
  static const std::array<Vec4, 12> shirts = {Rgb(232, 108, 84),  Rgb(64, 170, 160),  Rgb(240, 190, 70),
                                              Rgb(150, 180, 235), Rgb(110, 180, 110), Rgb(250, 150, 170),
                                              Rgb(70, 90, 150),   Rgb(170, 140, 210), Rgb(245, 245, 240),
                                              Rgb(250, 120, 70),  Rgb(200, 60, 70),   Rgb(90, 200, 220)};
  static const std::array<Vec4, 7> legs = {Rgb(52, 72, 110), Rgb(48, 56, 80), Rgb(90, 84, 70),  Rgb(190, 168, 120),
                                           Rgb(70, 70, 74),  Rgb(40, 40, 44), Rgb(120, 60, 110)};
  static const std::array<Vec4, 5> shoes = {Rgb(40, 34, 30), Rgb(110, 70, 40), Rgb(240, 240, 236), Rgb(160, 40, 60),
                                            Rgb(30, 30, 34)};
  PersonLook l;
  l.female = random.Value() < 0.5f;
  l.height = l.female ? random.Range(1.58f, 1.76f) : random.Range(1.66f, 1.9f);
  l.girth = random.Range(0.88f, 1.15f);
  // The integer Range has to leave out its upper bound: with seven skins the index runs from 0 to
  // 6.
  l.skin = skins[random.Range(0, static_cast<int>(skins.size()))];
  l.hairColor = hairs[random.Range(0, static_cast<int>(hairs.size()))];
  l.shirt = shirts[random.Range(0, static_cast<int>(shirts.size()))];
  l.legs = legs[random.Range(0, static_cast<int>(legs.size()))];
  l.shoes = shoes[random.Range(0, static_cast<int>(shoes.size()))];
  l.longSleeves = random.Value() < 0.4f;
  if (l.female) {
    static const std::array<PersonLook::Hair, 4> styles = {PersonLook::Hair::Long, PersonLook::Hair::Bun,
                                                           PersonLook::Hair::Ponytail, PersonLook::Hair::Short};
    // The 4 is the size of `styles` and has to follow it.
    l.hair = styles[random.Range(0, 4)];
    l.skirt = random.Value() < 0.45f;
  } else {
    // About 15 in 100 men are bald. `skirt` is not set on this branch and keeps PersonLook's
    // default.
    l.hair = random.Value() < 0.15f ? PersonLook::Hair::Bald : PersonLook::Hair::Short;
  }
  return l;
}

GameObject& BuildPerson(Engine& e, const PersonLook& look, GameObject* parent) {
  return BuildPersonLeaning(e, look, parent, 0.0f, 0.0f);
}

// Builds the whole figure, with angles in degrees. The lean turns the spine, taking head and arms
// with it, while the legs hang from the hips and stay upright. The arm reach is measured from the
// spine, so a lean of 28 with a reach of 65 leaves the upper arms 37 degrees forward of straight
// down, before any clip moves them.
GameObject& BuildPersonLeaning(Engine& e, const PersonLook& look, GameObject* parent, float spineLean, float armReach) {
  Engine::ConstructionScope scope(e);
  const float s = look.height / kReference;
  const float g = look.girth;
  const MaterialPtr& mat = SkinMaterial();
  // With a skirt the legs are bare, and `look.legs` colours the hips and the skirt instead.
  const Vec4 trousers = look.skirt ? look.skin : look.legs;

  GameObject& root = e.CreateObject("Person", parent);
  GameObject& hips = MakeBone(e, "Hips", root, {0, kHipHeight * s, 0});
  {
    Parts p(s);
    p.Lathe(Widened({{0, -0.13f}, {0.09f, -0.13f}, {0.138f, -0.06f}, {0.142f, 0.1f}, {0, 0.1f}},
                    g * (look.female ? 1.06f : 1.0f)),
            look.legs, Vec3(0.0f), {1.0f, 0.68f});
    // The skirt belongs to the hips and does not bend with the thighs. Its hem is 0.36 below the
    // hip joint and the knee 0.04 + 0.44 = 0.48 below, so it ends above the knee.
    if (look.skirt)
      p.Lathe(Widened({{0, -0.36f}, {0.235f, -0.36f}, {0.2f, -0.2f}, {0.165f, -0.02f}, {0.15f, 0.1f}, {0, 0.1f}}, g),
              look.legs, Vec3(0.0f), {1.0f, 0.8f});
    p.Lathe({{0, 0.07f}, {0.146f * g, 0.07f}, {0.146f * g, 0.1f}, {0, 0.1f}}, Shade(look.legs, 0.6f), Vec3(0.0f),
            {1.0f, 0.7f});  // belt or waistband
    p.Attach(hips, mat);
  }
  // The torso starts 0.02 below this joint, or 0.06 above the hips, while the hip mesh reaches
  // 0.1. That overlap hides the seam when the spine leans.
  GameObject& spine = MakeBone(e, "Spine", hips, {0, kSpineUp * s, 0});
  spine.transform().SetLocalEulerAngles({spineLean, 0.0f, 0.0f});
  {
    Parts p(s);
    const std::vector<Vec2> torso =
        look.female ? std::vector<Vec2>{{0, -0.02f},     {0.145f, -0.02f}, {0.125f, 0.14f}, {0.142f, 0.3f},
                                        {0.148f, 0.38f}, {0.13f, 0.45f},   {0.055f, 0.49f}, {0, 0.49f}}
                    : std::vector<Vec2>{{0, -0.02f},    {0.14f, -0.02f}, {0.148f, 0.12f}, {0.162f, 0.3f},
                                        {0.168f, 0.4f}, {0.14f, 0.465f}, {0.06f, 0.5f},   {0, 0.5f}};
    p.Lathe(Widened(torso, g), look.shirt, Vec3(0.0f), {1.0f, 0.66f});
    p.Box({0, 0.47f, 0.045f}, {0.1f, 0.04f, 0.04f}, Shade(look.shirt, 0.8f));  // collar
    p.Attach(spine, mat);
  }
  // Only the head's shapes get the extra 1.1, not the joint's position. The neck then starts at
  // 0.52 - 0.033 = 0.487 above the spine joint, just inside the top of the torso at 0.49 or 0.5,
  // so no gap shows.
  GameObject& head = MakeBone(e, "Head", spine, {0, kNeck * s, 0});
  {
    Parts p(s * 1.1f);  // a slightly big head reads better at street distance
    DressHead(p, look);
    p.Attach(head, mat);
  }
  for (int side = 0; side < 2; ++side) {
    // Left is -x. The sign mirrors the joint positions only, since the limb shapes are symmetric
    // from side to side.
    const float x = side == 0 ? -1.0f : 1.0f;
    const std::string name = side == 0 ? "Left" : "Right";
    GameObject& upperArm =
        MakeBone(e, (name + "UpperArm").c_str(), spine, {x * (0.175f + 0.03f * g) * s, kShoulder * s, 0});
    // Negative because a positive turn about x would swing a hanging arm backwards.
    upperArm.transform().SetLocalEulerAngles({-armReach, 0.0f, 0.0f});
    {
      Parts p(s);
      p.Lathe(Widened({{0, -0.3f}, {0.04f, -0.3f}, {0.045f, -0.15f}, {0.05f, 0.0f}, {0, 0.03f}}, g), look.skin);
      // A long sleeve runs just past the elbow at -0.29, and a short one ends about halfway down.
      // The sleeve is wider than the arm inside it all the way, so the skin stays covered.
      const float sleeveEnd = look.longSleeves ? -0.3f : -0.14f;
      p.Lathe(
          Widened({{0, sleeveEnd}, {0.054f, sleeveEnd}, {0.06f, -0.03f}, {0.05f, 0.02f}, {0.028f, 0.042f}, {0, 0.048f}},
                  g),
          look.shirt);
      p.Attach(upperArm, mat);
    }
    // The forearm's rounded top rises 0.03 above the elbow into the upper arm, which fills the
    // joint when it bends.
    GameObject& lowerArm = MakeBone(e, (name + "LowerArm").c_str(), upperArm, {0, -kUpperArm * s, 0});
    {
      Parts p(s);
      p.Lathe(Widened({{0, -0.25f}, {0.035f, -0.25f}, {0.04f, -0.1f}, {0.043f, 0.02f}, {0, 0.03f}}, g),
              look.longSleeves ? look.shirt : look.skin);
      // The hand is not widened by girth. It is squashed in x, so it hangs flat against the thigh,
      // and its top sits inside the end of the forearm.
      p.Lathe({{0, -0.345f}, {0.026f, -0.34f}, {0.042f, -0.3f}, {0.04f, -0.26f}, {0.03f, -0.235f}, {0, -0.23f}},
              look.skin, Vec3(0.0f), {0.62f, 1.0f}, 0.0f, 8);
      p.Attach(lowerArm, mat);
    }
    // Girth moves the legs apart in full, while at the shoulders it affects only the 0.03 part of
    // the offset.
    GameObject& upperLeg = MakeBone(e, (name + "UpperLeg").c_str(), hips, {x * 0.088f * g * s, -0.04f * s, 0});
    {
      Parts p(s);
      p.Lathe(
          Widened({{0, -0.45f}, {0.058f, -0.45f}, {0.066f, -0.22f}, {0.078f, -0.03f}, {0.068f, 0.04f}, {0, 0.05f}}, g),
          trousers);
      p.Attach(upperLeg, mat);
    }
    GameObject& lowerLeg = MakeBone(e, (name + "LowerLeg").c_str(), upperLeg, {0, -kUpperLeg * s, 0});
    {
      // Distance from the knee to the ground: 0.92 - 0.04 - 0.44 = 0.44. The 0.04 is the drop from
      // hips to upper leg set above, so change both together or the feet will float or sink.
      const float toGround = (kHipHeight - 0.04f - kUpperLeg);
      Parts p(s);
      p.Lathe(
          Widened({{0, -toGround + 0.05f}, {0.046f, -toGround + 0.05f}, {0.056f, -0.2f}, {0.06f, 0.0f}, {0, 0.03f}}, g),
          trousers);
      // The shoe spans 0.37 to 0.43 below the knee and swallows the end of the shin at 0.39. It is
      // set 0.03 forward so that the toes reach further than the heel.
      p.Box({0, -toGround + 0.04f, 0.03f}, {0.1f, 0.06f, 0.22f}, look.shoes);
      // The sole's underside is at -0.434 - 0.006 = -0.44, exactly the ground. It is slightly
      // larger than the shoe, so a dark edge shows round it.
      p.Box({0, -toGround + 0.006f, 0.03f}, {0.104f, 0.012f, 0.226f}, Shade(look.shoes, 0.55f));
      p.Attach(lowerLeg, mat);
    }
  }
  // The Animator has to be on the returned root, because BuildCyclist fetches it from there to
  // play "sit".
  Animator& animator = root.AddComponent<Animator>();
  animator.SetController(BuiltInAnimations().Controller("Person"));
  return root;
}

}  // namespace ks

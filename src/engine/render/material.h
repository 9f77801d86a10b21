#pragma once
// How a surface looks: named properties (colours, floats, textures) that game code sets by the
// names it uses. The lit shader reads these:
//   "_Color"          base colour, multiplied with vertex colours (default white)
//   "_MainTex"        texture multiplied with the base colour (by the mesh's UVs)
//   "_1Decal"         texture laid over the base by its alpha (number plates, stripes, logos)
//   "_EmissionColor"  light the surface gives off itself (lit windows, lamp heads), unlit by sun
//   "_Glossiness"     0..1 highlight from the sun
// "_FaceColor" and any other name are kept and read back like the rest, for whatever draws them.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace ks {

class Material {
 public:
  enum class Shading {
    Lit,          // sun, shadows, hemisphere ambient, point lights, fog
    Unlit,        // colour only (with fog): signs, markers, the route core
    Transparent,  // lit, alpha blended, drawn after everything opaque, casts no shadow
  };

  explicit Material(Vec4 color = Vec4(1.0f), Shading shading = Shading::Lit);
  static std::shared_ptr<Material> Create(Vec4 color = Vec4(1.0f), Shading shading = Shading::Lit) {
    return std::make_shared<Material>(color, shading);
  }

  Shading shading;
  bool castShadows = true;

  // The base colour, "_Color".
  Vec4 color() const { return GetColor("_Color", Vec4(1.0f)); }
  void SetColor(Vec4 c) { SetColor("_Color", c); }

  void SetColor(std::string_view name, Vec4 value);
  void SetFloat(std::string_view name, float value);
  void SetTexture(std::string_view name, TexturePtr texture);
  // Absent names, or names holding another kind of value, read as the fallback.
  Vec4 GetColor(std::string_view name, Vec4 fallback = Vec4(0.0f)) const;
  float GetFloat(std::string_view name, float fallback = 0.0f) const;
  TexturePtr GetTexture(std::string_view name) const;
  bool HasProperty(std::string_view name) const;
  void RemoveProperty(std::string_view name);
  std::vector<std::string> propertyNames() const;

  uint64_t id() const { return id_; }
  uint32_t version() const { return version_; }  // bumped on every change

 private:
  using Value = std::variant<float, Vec4, TexturePtr>;
  struct Property {
    std::string name;
    Value value;
  };
  const Value* Find(std::string_view name) const;
  void Set(std::string_view name, Value value);

  uint64_t id_;
  uint32_t version_ = 0;
  std::vector<Property> properties_;
};
using MaterialPtr = std::shared_ptr<Material>;

}  // namespace ks

/*
 * Stores a material's properties as a small list searched by name, each holding a float, a colour
 * or a texture. Writes pass through Set, which raises the version along with RemoveProperty, so a
 * reader can compare versions to notice a change.
 */
#include "engine/render/material.h"

#include <algorithm>
#include <atomic>

namespace ks {

namespace {
std::atomic<uint64_t> nextMaterialId{1};
}

// The base colour goes through Set as well, so a new material already has one property and version
// 1.
Material::Material(Vec4 color, Shading s) : shading(s), id_(nextMaterialId++) { SetColor(color); }

// The pointer reaches into the list and holds only until a property is added or removed.
const Material::Value* Material::Find(std::string_view name) const {
  for (const Property& p : properties_)
    if (p.name == name) return &p.value;
  return nullptr;
}

void Material::Set(std::string_view name, Value value) {
  // Raised even when the value written equals the old one.
  ++version_;
  for (Property& p : properties_)
    if (p.name == name) {
      // The new value may be of another kind, which replaces the old kind under that name.
      p.value = std::move(value);
      return;
    }
  properties_.push_back({std::string(name), std::move(value)});
}

void Material::SetColor(std::string_view name, Vec4 value) { Set(name, value); }
void Material::SetFloat(std::string_view name, float value) { Set(name, value); }
void Material::SetTexture(std::string_view name, TexturePtr texture) { Set(name, std::move(texture)); }

Vec4 Material::GetColor(std::string_view name, Vec4 fallback) const {
  const Value* v = Find(name);
  return v && std::holds_alternative<Vec4>(*v) ? std::get<Vec4>(*v) : fallback;
}

float Material::GetFloat(std::string_view name, float fallback) const {
  const Value* v = Find(name);
  return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : fallback;
}

TexturePtr Material::GetTexture(std::string_view name) const {
  const Value* v = Find(name);
  return v && std::holds_alternative<TexturePtr>(*v) ? std::get<TexturePtr>(*v) : nullptr;
}

bool Material::HasProperty(std::string_view name) const { return Find(name) != nullptr; }

void Material::RemoveProperty(std::string_view name) {
  // Removing an absent name leaves the version alone.
  if (std::erase_if(properties_, [&](const Property& p) { return p.name == name; })) ++version_;
}

std::vector<std::string> Material::propertyNames() const {
  std::vector<std::string> names;
  for (const Property& p : properties_) names.push_back(p.name);
  return names;
}

}  // namespace ks

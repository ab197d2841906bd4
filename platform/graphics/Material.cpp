#include "platform/graphics/Material.h"

namespace Platform {

std::shared_ptr<Material> Material::Clone(std::string name) const {
  auto m = std::make_shared<Material>();
  m->_shader = _shader;
  m->_colors = _colors;
  m->_floats = _floats;
  m->_textures = _textures;
  m->SetName(std::move(name));
  return m;
}

void Material::SetShader(std::string shader) {
  _shader = std::move(shader);
  ++_version;
}

bool Material::HasProperty(std::string_view name) const {
  return HasColor(name) || HasFloat(name) || _textures.find(name) != _textures.end();
}

Color Material::GetColor(std::string_view name) const {
  auto it = _colors.find(name);
  return it != _colors.end() ? it->second : Color::White();
}

void Material::SetColor(std::string_view name, Color color) {
  auto it = _colors.find(name);
  if (it != _colors.end()) {
    it->second = color;
  } else {
    _colors.emplace(std::string(name), color);
  }
  ++_version;
}

float Material::GetFloat(std::string_view name) const {
  auto it = _floats.find(name);
  return it != _floats.end() ? it->second : 0.0f;
}

void Material::SetFloat(std::string_view name, float value) {
  auto it = _floats.find(name);
  if (it != _floats.end()) {
    it->second = value;
  } else {
    _floats.emplace(std::string(name), value);
  }
  ++_version;
}

std::string Material::GetTexture(std::string_view name) const {
  auto it = _textures.find(name);
  return it != _textures.end() ? it->second : std::string();
}

void Material::SetTexture(std::string_view name, std::string resource) {
  auto it = _textures.find(name);
  if (it != _textures.end()) {
    it->second = std::move(resource);
  } else {
    _textures.emplace(std::string(name), std::move(resource));
  }
  ++_version;
}

}  // namespace Platform

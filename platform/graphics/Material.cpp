/*
 * Stores a material's named properties and tells its listeners about changes. The setters write
 * first and then call Changed, which raises the version and walks a linked list whose links lie in
 * the listeners themselves. Getters return a default for an absent name and add no entry. The list
 * holds bare pointers, so a listener must be removed before it is destroyed.
 */
#include "platform/graphics/Material.h"

namespace Platform {

namespace {
// The property maps look names up as views; a string is built only for a new entry.
template <class Map>
typename Map::mapped_type ValueOr(const Map& map, std::string_view name, typename Map::mapped_type fallback) {
  auto it = map.find(name);
  return it != map.end() ? it->second : std::move(fallback);
}

template <class Map>
void Put(Map& map, std::string_view name, typename Map::mapped_type value) {
  auto it = map.find(name);
  if (it != map.end()) {
    it->second = std::move(value);
  } else {
    map.emplace(std::string(name), std::move(value));
  }
}
}  // namespace

std::shared_ptr<Material> Material::Clone(std::string name) const {
  auto m = std::make_shared<Material>();
  // _mainColor is copied beside _colors because the fields are set directly here, not through
  // SetColor.
  m->_shader = _shader;
  m->_colors = _colors;
  m->_mainColor = _mainColor;
  m->_floats = _floats;
  m->_textures = _textures;
  m->SetName(std::move(name));
  return m;
}

void Material::SetShader(std::string shader) {
  _shader = std::move(shader);
  Changed();
}

bool Material::HasProperty(std::string_view name) const {
  return HasColor(name) || HasFloat(name) || _textures.find(name) != _textures.end();
}

Color Material::GetColor(std::string_view name) const {
  return ValueOr(_colors, name, Color::White());
}

void Material::SetColor(std::string_view name, Color color) {
  Put(_colors, name, color);
  // Kept in step before Changed, since a listener may read GetMainColor during the call.
  if (name == BaseColor) _mainColor = color;
  Changed();
}

float Material::GetFloat(std::string_view name) const {
  return ValueOr(_floats, name, 0.0f);
}

void Material::SetFloat(std::string_view name, float value) {
  Put(_floats, name, value);
  Changed();
}

std::string Material::GetTexture(std::string_view name) const {
  return ValueOr(_textures, name, std::string());
}

void Material::SetTexture(std::string_view name, std::string resource) {
  Put(_textures, name, std::move(resource));
  Changed();
}

void Material::Changed() {
  ++_version;
  // The next link is read after the callback returns, so a callback must not remove its own
  // listener.
  for (MaterialListener* l = _listeners.head; l != nullptr; l = l->_nextListener) l->OnMaterialChanged(*this);
}

void Material::AddListener(MaterialListener& listener) {
  listener._previousListener = nullptr;
  listener._nextListener = _listeners.head;
  if (_listeners.head != nullptr) _listeners.head->_previousListener = &listener;
  _listeners.head = &listener;
}

void Material::RemoveListener(MaterialListener& listener) {
  // No previous link means either the head or a listener not in this list; comparing with the head
  // tells them apart.
  if (listener._previousListener != nullptr) {
    listener._previousListener->_nextListener = listener._nextListener;
  } else if (_listeners.head == &listener) {
    _listeners.head = listener._nextListener;
  } else {
    return;  // not listening here
  }
  if (listener._nextListener != nullptr)
    listener._nextListener->_previousListener = listener._previousListener;
  listener._previousListener = listener._nextListener = nullptr;
}

}  // namespace Platform

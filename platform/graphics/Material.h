#pragma once
// Material: how a renderer draws, as named colour, float and texture properties (e.g. "_BaseColor").
// Loaded from assets/materials/<name>.json or written inline in a field; shared by every renderer
// that uses it unless a renderer takes its own instance (MeshRenderer::GetMaterial).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/scene/Asset.h"

namespace Platform {

class Material;

/// Internal: told when a material's shader or a property changes (renderers that keep what they
/// drew from it). A listener listens to one material at a time.
class MaterialListener {
 public:
  virtual void OnMaterialChanged(Material& material) = 0;

 protected:
  ~MaterialListener() = default;

 private:
  friend class Material;
  MaterialListener* _previousListener = nullptr;
  MaterialListener* _nextListener = nullptr;
};

class Material : public Asset {
 public:
  static constexpr std::string_view KindName = "Material";
  /// The main colour property.
  static constexpr const char* BaseColor = "_BaseColor";

  Material() = default;
  /// A copy with the same shader and properties, named name.
  std::shared_ptr<Material> Clone(std::string name) const;

  /// Which shading the renderer uses ("lit" by default; the renderer defines the names).
  const std::string& GetShader() const { return _shader; }
  void SetShader(std::string shader);

  /// True when the material has a colour, float or texture property of this name.
  bool HasProperty(std::string_view name) const;
  bool HasColor(std::string_view name) const { return _colors.find(name) != _colors.end(); }
  bool HasFloat(std::string_view name) const { return _floats.find(name) != _floats.end(); }

  /// The colour property, or white when the material has none of that name.
  Color GetColor(std::string_view name) const;
  /// Sets (or adds) a colour property.
  void SetColor(std::string_view name, Color color);
  /// The float property, or 0 when the material has none of that name.
  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  /// Texture properties hold resource names (e.g. a picture under resources/).
  std::string GetTexture(std::string_view name) const;
  void SetTexture(std::string_view name, std::string resource);

  /// The "_BaseColor" property (kept aside too: every drawn instance reads it).
  Color GetMainColor() const { return _mainColor; }
  void SetMainColor(Color color) { SetColor(BaseColor, color); }

  const std::map<std::string, Color, std::less<>>& GetColors() const { return _colors; }
  const std::map<std::string, float, std::less<>>& GetFloats() const { return _floats; }
  const std::map<std::string, std::string, std::less<>>& GetTextures() const { return _textures; }
  /// Increases on every change, so renderers can cache what they upload.
  std::uint32_t GetVersion() const { return _version; }

  /// Internal: listeners told of every change; a copy of the material has none.
  void AddListener(MaterialListener& listener);
  void RemoveListener(MaterialListener& listener);

 private:
  // Copies of a material start with no listeners of their own.
  struct Listeners {
    MaterialListener* head = nullptr;
    Listeners() = default;
    Listeners(const Listeners&) {}
    Listeners& operator=(const Listeners&) { return *this; }
  };
  void Changed();

  std::string _shader = "lit";
  std::map<std::string, Color, std::less<>> _colors;
  Color _mainColor = Color::White();  // _colors' "_BaseColor", or white
  std::map<std::string, float, std::less<>> _floats;
  std::map<std::string, std::string, std::less<>> _textures;
  std::uint32_t _version = 0;
  Listeners _listeners;
};

}  // namespace Platform

#pragma once
// The project's 32 layers: their names, and the collision matrix that says which pairs of layers
// collide. Every scene object is on one layer (SceneObject::GetLayer); a layer mask is a 32-bit set
// in which layer n is bit n. Physics worlds pick up matrix changes at their next step or query.

#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

class Layers {
 public:
  static constexpr int Count = 32;
  /// Every layer.
  static constexpr std::uint32_t AllMask = 0xFFFFFFFFu;
  /// The layer of new objects.
  static constexpr int DefaultLayer = 0;
  /// The layer named "Ground" by default (character movers cast their ground rays against it).
  static constexpr int GroundLayer = 1;

  /// The layer's name; empty for an unnamed layer or a number outside 0..31.
  static const std::string& Name(int layer);
  /// The number of the first layer with this name, or -1.
  static int NameToLayer(std::string_view name);
  /// The mask of the named layers; names no layer has are skipped.
  static std::uint32_t Mask(std::initializer_list<std::string_view> names);
  /// Names a layer (an empty name unnames it). Numbers outside 0..31 are refused with an error logged.
  static void SetName(int layer, std::string name);

  /// True when objects on these two layers collide (the matrix is symmetric; all pairs by default).
  static bool Collides(int a, int b);
  /// Sets whether the two layers collide, both ways. Numbers outside 0..31 are refused with an error.
  static void SetCollides(int a, int b, bool collides);
  /// The layers that collide with this one, as a mask (0 outside 0..31).
  static std::uint32_t CollisionMask(int layer);
  /// Bit of one layer (0 outside 0..31).
  static constexpr std::uint32_t Bit(int layer) {
    return layer >= 0 && layer < Count ? std::uint32_t{1} << layer : 0u;
  }
  /// True when the mask holds the layer.
  static constexpr bool Contains(std::uint32_t mask, int layer) { return (mask & Bit(layer)) != 0; }

  /// Increases with every change of the matrix (worlds compare it to refresh their filters).
  static std::uint64_t MatrixVersion();
  /// Reads a layer settings file's text: {"names": {"8": "Platforms", ...}, "ignore": [["Ball", "Ball"],
  /// ...]}
  /// ("ignore" lists pairs of layers, by name or number, that do not collide). Applies what is valid;
  /// each bad entry is logged with the file and its field. Returns false (changing nothing) when the
  /// text is not a JSON object.
  static bool LoadSettings(std::string_view jsonText, std::string_view fileName);
  /// A scene's layer settings: reads the file at path (label names it in messages), and when it
  /// holds a JSON object, sets the table back to its defaults and applies the file as LoadSettings
  /// does. A file that cannot be read or is no JSON object is logged and changes nothing (false).
  static bool ApplySettingsFile(const std::filesystem::path& path, std::string_view label);
  /// Every layer's name, by number.
  static std::array<std::string, Count> Names();
  /// The names a layer settings file would give (the defaults, then its "names"), without applying
  /// anything; nullopt when it cannot be read or is no JSON object.
  static std::optional<std::array<std::string, Count>> NamesInFile(const std::filesystem::path& path);
  /// Back to the default names ("Default" on 0, "Ground" on 1) and a matrix where all layers collide.
  static void ResetToDefaults();
};

}  // namespace Platform

#pragma once
// GamePreferences: the player's choices beyond the three saved user settings (Sound, Music and
// Vibration live in KVUserSettings): the graphics quality, and whether the tap hint has done its
// job. Kept in a file of the game's own ("ZentrovanPreferences") beside the save records.

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

enum class GraphicsQuality { Auto = 0, Low = 1, High = 2 };

/// "Auto", "Low", "High".
std::string_view QualityName(GraphicsQuality quality);
/// The quality of that name, or nothing.
std::optional<GraphicsQuality> QualityFromName(std::string_view name);

struct GamePreferences {
  static constexpr std::string_view FileName = "ZentrovanPreferences";

  GraphicsQuality quality = GraphicsQuality::Auto;
  /// True once the player has tapped the field: the first start's hint is not shown again.
  bool tapHintDone = false;

  nlohmann::json ToJson() const;
  /// Unknown or ill-typed values keep their defaults.
  static GamePreferences FromJson(const nlohmann::json& json);
  /// The stored preferences, or the defaults when the file is missing or unreadable (logged).
  static GamePreferences Load();
  /// Writes the file atomically; false (logged) when it cannot.
  bool Save() const;

  friend bool operator==(const GamePreferences&, const GamePreferences&) = default;
};

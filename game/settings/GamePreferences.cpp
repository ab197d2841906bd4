/*
 * Converts the preferences to and from JSON and stores them through GameOwnFile. The quality is
 * saved by name, and QualityName serves both directions, so renaming a quality makes files with
 * the old name fall back to the default.
 */
#include "game/settings/GamePreferences.h"

#include <string>

#include "play/GameOwnFile.h"

std::string_view QualityName(GraphicsQuality quality) {
  switch (quality) {
    case GraphicsQuality::Low:
      return "Low";
    case GraphicsQuality::High:
      return "High";
    case GraphicsQuality::Auto:
      break;
  }
  return "Auto";
}

std::optional<GraphicsQuality> QualityFromName(std::string_view name) {
  // The match is exact, case included. A new quality must join this list too, or its saved name
  // will not be recognised.
  for (GraphicsQuality q : {GraphicsQuality::Auto, GraphicsQuality::Low, GraphicsQuality::High})
    if (QualityName(q) == name) return q;
  return std::nullopt;
}

nlohmann::json GamePreferences::ToJson() const {
  return {{"quality", std::string(QualityName(quality))}, {"tapHintDone", tapHintDone}};
}

GamePreferences GamePreferences::FromJson(const nlohmann::json& json) {
  GamePreferences p;
  // The type is tested first because get throws on a mismatch.
  if (const auto it = json.find("quality"); it != json.end() && it->is_string()) {
    if (auto q = QualityFromName(it->get<std::string>())) p.quality = *q;
  }
  if (const auto it = json.find("tapHintDone"); it != json.end() && it->is_boolean())
    p.tapHintDone = it->get<bool>();
  return p;
}

GamePreferences GamePreferences::Load() {
  std::optional<nlohmann::json> json = GameOwnFile::Read(FileName);
  return json ? FromJson(*json) : GamePreferences{};
}

bool GamePreferences::Save() const {
  return GameOwnFile::Write(FileName, ToJson());
}

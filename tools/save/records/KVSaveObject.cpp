/*
 * Maps each save object type to its stored class name and to a default object.
 */
#include "tools/save/records/KVSaveObject.h"

namespace Korvane::Tools {

std::string_view TypeName(KVSaveObjectType type) {
  switch (type) {
    case KVSaveObjectType::PlayerData:
      return "KVPlayerData";
    case KVSaveObjectType::LevelData:
      return "KVLevelData";
    case KVSaveObjectType::UserSettings:
      return "KVUserSettings";
    case KVSaveObjectType::IntList:
      // This is .NET's name for a list of 32-bit integers; the formats store it, so its spelling
      // must stay.
      return "System.Collections.Generic.List`1[System.Int32]";
  }
  return "unknown";
}

KVSaveObject MakeDefault(KVSaveObjectType type) {
  switch (type) {
    case KVSaveObjectType::PlayerData:
      return KVPlayerData{};
    case KVSaveObjectType::LevelData:
      return KVLevelData{};
    case KVSaveObjectType::UserSettings:
      return KVUserSettings{};
    case KVSaveObjectType::IntList:
      return KVIntList{};
  }
  // A value outside the enumerators yields player data with its default currency of 110.
  return KVPlayerData{};
}

}  // namespace Korvane::Tools

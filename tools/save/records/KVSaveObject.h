#pragma once
// The objects a save method can write and read: the three save records and a bare list of integers.

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "tools/save/KVList.h"
#include "tools/save/records/KVLevelData.h"
#include "tools/save/records/KVPlayerData.h"
#include "tools/save/records/KVUserSettings.h"

namespace Korvane::Tools {

using KVIntList = KVList<std::int32_t>;

/// One saveable object; the alternative's index is its KVSaveObjectType.
using KVSaveObject = std::variant<KVPlayerData, KVLevelData, KVUserSettings, KVIntList>;

/// Names the type of object a load asks for.
enum class KVSaveObjectType { PlayerData, LevelData, UserSettings, IntList };

template <class T>
constexpr KVSaveObjectType SaveObjectTypeOf();
template <>
constexpr KVSaveObjectType SaveObjectTypeOf<KVPlayerData>() {
  return KVSaveObjectType::PlayerData;
}
template <>
constexpr KVSaveObjectType SaveObjectTypeOf<KVLevelData>() {
  return KVSaveObjectType::LevelData;
}
template <>
constexpr KVSaveObjectType SaveObjectTypeOf<KVUserSettings>() {
  return KVSaveObjectType::UserSettings;
}
template <>
constexpr KVSaveObjectType SaveObjectTypeOf<KVIntList>() {
  return KVSaveObjectType::IntList;
}

inline KVSaveObjectType TypeOf(const KVSaveObject& object) {
  return static_cast<KVSaveObjectType>(object.index());
}

/// The class name the formats store: "KVPlayerData", "KVLevelData", "KVUserSettings", or the list's.
std::string_view TypeName(KVSaveObjectType type);

/// A default-constructed object of the type (the records' defaults; an empty list).
KVSaveObject MakeDefault(KVSaveObjectType type);

}  // namespace Korvane::Tools

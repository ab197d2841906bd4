#pragma once
// The fields of each save record in declaration order, the order every format stores them in.
// ForEachField(record, f) calls f(name, field) with field an int32_t, bool or KVIntList lvalue.

#include <concepts>
#include <string_view>
#include <type_traits>

#include "tools/save/records/KVSaveObject.h"

namespace Korvane::Tools::detail {

template <class R, class F>
requires std::same_as<std::remove_const_t<R>, KVPlayerData>
void ForEachField(R& r, F&& f) {
  f(std::string_view("currency"), r.currency);
}

template <class R, class F>
requires std::same_as<std::remove_const_t<R>, KVLevelData>
void ForEachField(R& r, F&& f) {
  f(std::string_view("CurrentLevel"), r.CurrentLevel);
  f(std::string_view("ArtLevel"), r.ArtLevel);
  f(std::string_view("ballNumbers"), r.ballNumbers);
  f(std::string_view("AddBallLevel"), r.AddBallLevel);
  f(std::string_view("AddBallIncrement"), r.AddBallIncrement);
  f(std::string_view("SpeedUpLevel"), r.SpeedUpLevel);
  f(std::string_view("SpeedUpLevelIncrement"), r.SpeedUpLevelIncrement);
  f(std::string_view("MergeBallLevel"), r.MergeBallLevel);
  f(std::string_view("MergeBallLevelIncrement"), r.MergeBallLevelIncrement);
}

template <class R, class F>
requires std::same_as<std::remove_const_t<R>, KVUserSettings>
void ForEachField(R& r, F&& f) {
  f(std::string_view("Vibration"), r.Vibration);
  f(std::string_view("Sound"), r.Sound);
  f(std::string_view("Music"), r.Music);
}

template <class T>
constexpr bool IsRecord =
    std::is_same_v<T, KVPlayerData> || std::is_same_v<T, KVLevelData> || std::is_same_v<T, KVUserSettings>;

}  // namespace Korvane::Tools::detail

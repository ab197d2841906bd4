#pragma once
// PreferencesStore: the game's preferences for one run of an engine, read from their file once (the
// first time a part asks) and written back at every change. The settings panel, the tap hint and
// the window's graphics quality share this one copy, so what one changes the others see, and no
// part reads the file again.
//
//   PreferencesStore& store = PreferencesStore::Of(engine);
//   GamePreferences p = store.Get();
//   p.tapHintDone = true;
//   store.Set(p);

#include "game/settings/GamePreferences.h"
#include "platform/scene/Subsystem.h"

namespace Platform {
class Engine;
}

class PreferencesStore final : public Platform::Subsystem {
 public:
  /// The engine's store, made (and the file read) on first use.
  static PreferencesStore& Of(Platform::Engine& engine);

  PreferencesStore() : _preferences(GamePreferences::Load()) {}

  const GamePreferences& Get() const { return _preferences; }
  /// Takes the new preferences for the run and writes the file; false (logged) when it cannot be
  /// written, the run keeping them all the same.
  bool Set(const GamePreferences& preferences);

 private:
  GamePreferences _preferences;
};

/*
 * Finds or creates the single store an engine holds as a subsystem, and saves its shared copy
 * whenever that is replaced.
 */
#include "game/settings/PreferencesStore.h"

#include <memory>

#include "platform/scene/Engine.h"

PreferencesStore& PreferencesStore::Of(Platform::Engine& engine) {
  if (PreferencesStore* store = engine.GetSubsystem<PreferencesStore>()) return *store;
  return engine.AddSubsystem(std::make_unique<PreferencesStore>());
}

bool PreferencesStore::Set(const GamePreferences& preferences) {
  _preferences = preferences;
  return _preferences.Save();
}

/*
 * Runs the settings panel and the statistics panel opened from it. Sound, Music and Vibration are
 * flipped directly in the GameDataManager's shared settings, and SettingsChanged then saves and
 * applies them. Quality takes another path: the panel keeps its own copy in _preferences, loaded
 * at start, and writes changes to the PreferencesStore. Both paths end in Relabel, which rewrites
 * the four switch labels from the current values. While the statistics panel is open, OnFrame
 * renews its text about once a second.
 */
#include "game/menu/SettingsPanel.h"

#include "game/audio/AudioManager.h"
#include "game/data/GameDataManager.h"
#include "game/settings/PreferencesStore.h"
#include "game/stats/StatisticsKeeper.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiButton.h"

namespace {
const char* OnOff(bool on) {
  return on ? "On" : "Off";
}
}  // namespace

void SettingsPanel::OnEnable() {
  Bind(true);
}

void SettingsPanel::OnDisable() {
  Bind(false);
}

void SettingsPanel::Bind(bool bind) {
  struct Binding {
    Platform::UiButton* button;
    void (SettingsPanel::*handler)();
  };
  // One table serves both binding and unbinding, so a new button needs a single entry here. The
  // gear and close buttons share Toggle, which closes the panel when it is open.
  const Binding bindings[] = {
      {gearButton.Get(), &SettingsPanel::Toggle},
      {soundButton.Get(), &SettingsPanel::ToggleSound},
      {musicButton.Get(), &SettingsPanel::ToggleMusic},
      {vibrationButton.Get(), &SettingsPanel::ToggleVibration},
      {qualityButton.Get(), &SettingsPanel::NextQuality},
      {statsButton.Get(), &SettingsPanel::ShowStatistics},
      {closeButton.Get(), &SettingsPanel::Toggle},
      {statsCloseButton.Get(), &SettingsPanel::HideStatistics},
  };
  for (const Binding& b : bindings) {
    if (b.button == nullptr) continue;
    if (bind) {
      b.button->onClick.Add(this, b.handler);
    } else {
      b.button->onClick.Remove(this, b.handler);
    }
  }
}

void SettingsPanel::OnStart() {
  // Loaded before Relabel, which would otherwise show the default quality instead of the stored
  // one.
  _preferences = PreferencesStore::Of(GetSceneObject().GetEngine()).Get();
  if (panel) panel->SetActive(false);
  if (statsPanel) statsPanel->SetActive(false);
  Relabel();
}

bool SettingsPanel::IsOpen() const {
  return panel && panel->IsActiveSelf();
}

void SettingsPanel::Toggle() {
  if (!panel) return;
  const bool open = !panel->IsActiveSelf();
  panel->SetActive(open);
  // Without this the statistics panel would keep its active flag, and OnFrame would go on
  // refreshing it after the settings were closed.
  if (!open) HideStatistics();
  Relabel();
}

void SettingsPanel::ToggleSound() {
  // A reference to the shared settings, not a copy: the flip must reach the object that
  // SettingsChanged saves.
  KVUserSettings& settings = GameDataManager::Instance()->UserSettings;
  settings.Sound = !settings.Sound;
  SettingsChanged();
}

void SettingsPanel::ToggleMusic() {
  KVUserSettings& settings = GameDataManager::Instance()->UserSettings;
  settings.Music = !settings.Music;
  SettingsChanged();
}

void SettingsPanel::ToggleVibration() {
  KVUserSettings& settings = GameDataManager::Instance()->UserSettings;
  settings.Vibration = !settings.Vibration;
  SettingsChanged();
}

void SettingsPanel::NextQuality() {
  switch (_preferences.quality) {
    case GraphicsQuality::Auto:
      _preferences.quality = GraphicsQuality::Low;
      break;
    case GraphicsQuality::Low:
      _preferences.quality = GraphicsQuality::High;
      break;
    case GraphicsQuality::High:
      _preferences.quality = GraphicsQuality::Auto;
      break;
  }
  // The tap hint's flag shares the store: change only the quality.
  PreferencesStore& store = PreferencesStore::Of(GetSceneObject().GetEngine());
  // The store is read afresh because _preferences dates from the start. Writing that copy back
  // whole could undo a tap hint flag changed since then.
  GamePreferences stored = store.Get();
  stored.quality = _preferences.quality;
  store.Set(stored);
  Relabel();
}

void SettingsPanel::SettingsChanged() {
  GameDataManager* data = GameDataManager::Instance();
  data->SaveConfigurations();
  // With no audio manager in the scene the change is still saved and shown.
  if (auto* audio = GetSceneObject().GetEngine().FindFirstObjectOfType<AudioManager>())
    audio->ApplySettings(data->UserSettings);
  Relabel();
}

void SettingsPanel::Label(Platform::UiButton* button, const std::string& text) {
  if (button == nullptr) return;
  if (auto* label = button->GetComponentInChildren<Platform::TextLabel>(true)) label->SetText(text);
}

void SettingsPanel::Relabel() {
  const KVUserSettings& settings = GameDataManager::Instance()->UserSettings;
  Label(soundButton.Get(), std::string("Sound: ") + OnOff(settings.Sound));
  Label(musicButton.Get(), std::string("Music: ") + OnOff(settings.Music));
  Label(vibrationButton.Get(), std::string("Vibration: ") + OnOff(settings.Vibration));
  // Unlike the three switches above, the quality comes from the panel's own copy, so NextQuality
  // must update _preferences before it calls this.
  Label(qualityButton.Get(), "Quality: " + std::string(QualityName(_preferences.quality)));
}

// Serves both the button press and the periodic refresh from OnFrame, so it must stay harmless
// when the panel is already open.
void SettingsPanel::ShowStatistics() {
  if (!statsPanel) return;
  statsPanel->SetActive(true);
  // Restarts the count towards the next refresh, on opening as well as after each refresh.
  _sinceStats = 0.0f;
  // The keeper is tested before Instance is called; without one the panel still opens and keeps
  // its previous text.
  if (statsText && !StatisticsKeeper::IsNull())
    statsText->SetText(StatisticsKeeper::Instance()->Statistics().Describe());
}

void SettingsPanel::HideStatistics() {
  if (statsPanel) statsPanel->SetActive(false);
}

void SettingsPanel::OnFrame() {
  if (!statsPanel || !statsPanel->IsActiveSelf()) return;
  // Unscaled time keeps the refresh going at the same pace when game time is slowed or stopped.
  // With frames of 0.4 s the sum runs 0.4, 0.8, 1.2, so the third frame refreshes and the count
  // starts again from 0.
  _sinceStats += Platform::Time::UnscaledFrameTime();
  if (_sinceStats < 1.0f) return;
  ShowStatistics();
}

void SettingsPanel::Describe(Platform::FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("gearButton", gearButton);
  visitor.Field("panel", panel);
  visitor.Field("soundButton", soundButton);
  visitor.Field("musicButton", musicButton);
  visitor.Field("vibrationButton", vibrationButton);
  visitor.Field("qualityButton", qualityButton);
  visitor.Field("statsButton", statsButton);
  visitor.Field("closeButton", closeButton);
  visitor.Field("statsPanel", statsPanel);
  visitor.Field("statsText", statsText);
  visitor.Field("statsCloseButton", statsCloseButton);
}

#pragma once
// SettingsPanel: the gear button's panel. Sound, Music and Vibration switch the saved user settings
// (saved at once, obeyed at once by the audio manager and the vibration); Quality steps through
// Auto, Low and High (kept in the game's preferences, read by the frame's quality control); Stats
// opens the statistics panel. Each switch's label says its state ("Sound: On").

#include <string>

#include "game/settings/GamePreferences.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace Platform {
class SceneObject;
class TextLabel;
class UiButton;
}  // namespace Platform

class SettingsPanel : public Platform::Component {
 public:
  Platform::Ref<Platform::UiButton> gearButton;
  Platform::Ref<Platform::SceneObject> panel;
  Platform::Ref<Platform::UiButton> soundButton;
  Platform::Ref<Platform::UiButton> musicButton;
  Platform::Ref<Platform::UiButton> vibrationButton;
  Platform::Ref<Platform::UiButton> qualityButton;
  Platform::Ref<Platform::UiButton> statsButton;
  Platform::Ref<Platform::UiButton> closeButton;
  Platform::Ref<Platform::SceneObject> statsPanel;
  Platform::Ref<Platform::TextLabel> statsText;
  Platform::Ref<Platform::UiButton> statsCloseButton;

  /// Opens or closes the settings panel (closing the statistics panel).
  void Toggle();
  void ToggleSound();
  void ToggleMusic();
  void ToggleVibration();
  /// Auto → Low → High → Auto.
  void NextQuality();
  /// Shows the statistics as they are now.
  void ShowStatistics();
  void HideStatistics();
  bool IsOpen() const;

  /// The quality the player chose (Auto until changed).
  GraphicsQuality Quality() const { return _preferences.quality; }

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  /// Keeps the open statistics panel's time played current.
  void OnFrame() override;

 private:
  void Bind(bool bind);
  // Saves the records, has the audio manager obey them, and relabels the switches.
  void SettingsChanged();
  void Relabel();
  static void Label(Platform::UiButton* button, const std::string& text);

  GamePreferences _preferences;
  float _sinceStats = 0.0f;
};

#pragma once
// ButtonSound: binds the audio manager's play-by-name to the click of the user-interface button on
// the same object, as the scene's designer would wire a button event: the purchase chime on the
// upgrade buttons, the merge sound on the merge button. A click that the button refuses (it cannot be
// pressed) makes no sound, because the button raises no click then.

#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

class AudioManager;

class ButtonSound : public Platform::Component {
 public:
  /// The manager that plays the sound; set in the scene.
  Platform::Ref<AudioManager> audio;
  /// The sound's name in the manager's list.
  std::string sound;
  /// Plays on a temporary source of its own, so quick clicks overlap; false: the sound's own source
  /// (a click while it plays does nothing).
  bool independent = true;

  void Describe(Platform::FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnClick();
};

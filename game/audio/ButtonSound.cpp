/*
 * Listens to the click of the button on its own object only while enabled, and passes each click
 * to the manager, on a temporary source or the sound's own.
 */
#include "game/audio/ButtonSound.h"

#include "game/audio/AudioManager.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiButton.h"

void ButtonSound::OnEnable() {
  if (auto* button = GetComponent<Platform::UiButton>()) button->onClick.Add(this, &ButtonSound::OnClick);
}

void ButtonSound::OnDisable() {
  if (auto* button = GetComponent<Platform::UiButton>()) button->onClick.Remove(this, &ButtonSound::OnClick);
}

void ButtonSound::OnClick() {
  AudioManager* manager = audio.Get();
  // An unset manager or an empty name makes the click silent, not an error.
  if (manager == nullptr || sound.empty()) return;
  if (independent) {
    manager->playIndependent(sound);
  } else {
    manager->play(sound);
  }
}

void ButtonSound::Describe(Platform::FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("audio", audio);
  visitor.Field("sound", sound);
  visitor.Field("independent", independent);
}

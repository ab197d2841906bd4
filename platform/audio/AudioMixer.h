#pragma once
// AudioMixer: the two buses every sound plays on, sound effects and music, each with a volume that
// scales everything on it. A change applies at once: sources on the bus take the new volume while
// they play, and a bus at 0 starts no new one-shot sound at all. Main thread only.

#include <span>

#include "platform/scene/FieldVisitor.h"

namespace Platform {

class AudioSource;

enum class AudioBus { Effects = 0, Music = 1 };

std::span<const EnumEntry> EnumEntries(AudioBus);

class AudioMixer {
 public:
  /// The bus's volume, 0..1 (1 until changed).
  static float Volume(AudioBus bus);
  /// Sets the bus's volume (kept within 0..1) and applies it to every source playing on it.
  static void SetVolume(AudioBus bus, float volume);
  /// Both buses back at 1.
  static void Reset();

  /// Sources register while they exist, so a bus change reaches them (AudioSource does this).
  static void Register(AudioSource& source);
  static void Unregister(AudioSource& source);
};

}  // namespace Platform

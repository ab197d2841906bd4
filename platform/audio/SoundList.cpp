/*
 * Hands each field to a visitor under its key, and finds entries by name; loading a clip keeps
 * nothing in the entry.
 */
#include "platform/audio/SoundList.h"

#include "platform/resources/Resources.h"

namespace Platform {

std::shared_ptr<AudioClip> SoundEntry::LoadClip() const {
  return AudioClip::Load(file);
}

void SoundEntry::Describe(FieldVisitor& visitor) {
  visitor.Field("name", name);
  visitor.Field("file", file);
  visitor.Field("volume", volume);
  visitor.Field("pitch", pitch);
  visitor.Field("loop", loop);
  visitor.Field("minInterval", minInterval);
}

const SoundEntry* SoundList::Find(std::string_view name) const {
  // Walks backwards: with two entries named "hit", the second is met first and returned.
  for (auto it = sounds.rbegin(); it != sounds.rend(); ++it) {
    if (it->name == name) return &*it;
  }
  return nullptr;
}

void SoundList::Describe(FieldVisitor& visitor) {
  DataAsset::Describe(visitor);
  visitor.Field("sounds", sounds);
}

}  // namespace Platform

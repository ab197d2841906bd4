#pragma once
// The user settings save record. Field names and order are part of the stored format.

struct KVUserSettings {
  bool Vibration = true;
  bool Sound = true;
  bool Music = true;

  friend bool operator==(const KVUserSettings&, const KVUserSettings&) = default;
};

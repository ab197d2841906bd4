#pragma once
// AudioClip: a WAV sound, its header read for rate, channels and length and its bytes kept for the
// device to decode; shared by every source that plays it. Immutable once loaded.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Asset.h"

namespace Platform {

class AudioClip : public Asset {
 public:
  /// Reads WAV file bytes. Returns nullptr, logging the name and the reason, when they are not a
  /// WAV file that can be read. The name (GetName) is how the clip shows up in logs and look-ups.
  static std::shared_ptr<AudioClip> FromWavBytes(std::string name, std::span<const std::uint8_t> bytes);
  /// The WAV sound at <assets>/<path>, e.g. Load("sounds/hit.wav"), as sound lists name them: read
  /// once, then shared from the resources cache.
  static std::shared_ptr<AudioClip> Load(std::string_view path);

  /// Length in seconds at pitch 1.
  float Length() const { return _length; }
  /// Sample frames per second of the file.
  int Frequency() const { return _frequency; }
  int Channels() const { return _channels; }
  std::int64_t Frames() const { return _frames; }
  /// The file as read, for devices that convert it to their own format.
  std::span<const std::uint8_t> FileBytes() const { return _file; }
  /// Unique per clip for the life of the process (unlike addresses, never reused).
  std::uint64_t Serial() const { return _serial; }

 private:
  AudioClip() = default;
  std::vector<std::uint8_t> _file;
  float _length = 0.0f;
  int _frequency = 0;
  int _channels = 0;
  std::int64_t _frames = 0;
  std::uint64_t _serial = 0;
};

}  // namespace Platform

#pragma once
// PictureProgressFile: keeps the picture progress file up to date in frames of play at the cost of
// what changed. The whole file is written (crash-safe, the previous version kept in its companion)
// when a picture begins or its layout changes, and again every RefreshSeconds so the companion's
// previous version stays recent; between those, each frame's hits rewrite only the fields of the
// blocks they changed, in place, so a frame with a hit costs about what one without does however
// large the picture.

#include <cstdint>
#include <span>
#include <string>

#include "game/pixels/PictureProgress.h"
#include "tools/save/KVSaveFile.h"

class PictureProgressFile {
 public:
  /// Seconds between two whole writes of one picture, at most.
  static constexpr double RefreshSeconds = 5.0;

  /// Brings the file to `progress`, whose blocks `changed` (indices) changed since the last save, at
  /// `now` (seconds of real time): in place when the file holds this picture's layout, every changed
  /// value fits its field and the last whole write is recent, else the whole file. False (logged)
  /// when it cannot be written.
  bool Save(const PictureProgress& progress, std::span<const std::int32_t> changed, double now);

  /// Saves made whole and in place, and the time all of them took, for benchmarks.
  struct WriteStats {
    long whole = 0;
    long inPlace = 0;
    double seconds = 0.0;
  };
  const WriteStats& Writes() const { return _writes; }

 private:
  bool SaveWhole(const PictureProgress& progress, double now);
  bool Patch(const PictureProgress& progress, std::span<const std::int32_t> changed);

  Korvane::Tools::KVSaveFile::PatchableFile _file;
  std::string _text;
  std::string _path;
  PictureProgress::TextLayout _layout;
  // What the file's layout was made for.
  std::int32_t _artLevel = 0;
  std::string _picture;
  std::size_t _blocks = 0;
  double _wholeAt = 0.0;
  bool _openFailureTold = false;
  WriteStats _writes;
};

#include "game/pixels/PictureProgressFile.h"

#include <chrono>

#include "platform/log/Log.h"
#include "play/GameOwnFile.h"

bool PictureProgressFile::Save(const PictureProgress& progress, std::span<const std::int32_t> changed,
                               double now) {
  const bool sameLayout = _file.IsOpen() && progress.artLevel == _artLevel && progress.picture == _picture &&
                          progress.hitPoints.size() == _blocks;
  const bool recent = now >= _wholeAt && now - _wholeAt < RefreshSeconds;
  const auto start = std::chrono::steady_clock::now();
  const bool inPlace = sameLayout && recent && Patch(progress, changed);
  const bool saved = inPlace || SaveWhole(progress, now);
  ++(inPlace ? _writes.inPlace : _writes.whole);
  _writes.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return saved;
}

bool PictureProgressFile::Patch(const PictureProgress& progress, std::span<const std::int32_t> changed) {
  char field[16];
  // Every field is checked first, so a value that outgrew its width rewrites the whole file rather
  // than leaving part of the frame's changes patched.
  for (std::int32_t i : changed) {
    if (i < 0 || static_cast<std::size_t>(i) >= _blocks ||
        !progress.WriteField(static_cast<std::size_t>(i), _layout, field))
      return false;
  }
  Korvane::Tools::KVSaveFile::WriteError error;
  for (std::int32_t i : changed) {
    const auto index = static_cast<std::size_t>(i);
    progress.WriteField(index, _layout, field);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(field);
    if (!_file.Patch(_layout.firstField + index * _layout.fieldWidth, {bytes, _layout.fieldWidth}, error)) {
      // The whole file is written instead, which reports a disk that keeps failing.
      Platform::Log::Warning("[PictureProgress] " + error.message + "; writing the whole file");
      _file.Close();
      return false;
    }
  }
  _file.NoteWritten();
  return true;
}

bool PictureProgressFile::SaveWhole(const PictureProgress& progress, double now) {
  _file.Close();
  _layout = progress.WriteText(_text);
  if (!GameOwnFile::WriteText(PictureProgress::FileName, _text)) return false;
  _artLevel = progress.artLevel;
  _picture = progress.picture;
  _blocks = progress.hitPoints.size();
  _wholeAt = now;
  Korvane::Tools::KVSaveFile::WriteError error;
  // Without the file open, the next save writes it whole again: slower, never wrong.
  GameOwnFile::PathOf(PictureProgress::FileName, _path);
  if (!_file.Open(_path, error) && !_openFailureTold) {
    Platform::Log::Warning("[PictureProgress] " + error.message + "; the file is written whole each time");
    _openFailureTold = true;
  }
  return true;
}

#pragma once
// What a run of the game does for its saves around the play itself: holds the lock on the save folder
// (one game per data folder), keeps the background flush on, and at the end syncs what is left, says
// how many saves failed and turns a last save that failed into the run's exit code.

#include <string>

#include "tools/save/KVSaveFolderLock.h"

namespace Zentrovan {

/// Exit code of a run whose save folder another game holds.
inline constexpr int ExitSaveFolderInUse = 3;
/// Exit code of a run whose last save failed: the progress shown is not all on disk.
inline constexpr int ExitLastSaveFailed = 4;

class SaveFolderGuard {
 public:
  /// Locks the save folder of the current data folder and turns the background flush on. When the
  /// folder is in use, InUse() is true and the message is printed to stderr.
  SaveFolderGuard();
  /// Syncs what is still noted and gives the lock up.
  ~SaveFolderGuard();
  SaveFolderGuard(const SaveFolderGuard&) = delete;
  SaveFolderGuard& operator=(const SaveFolderGuard&) = delete;

  bool InUse() const { return _inUse; }
  /// Gives the lock up early (a run that plays on another folder).
  void Release() { _lock.Release(); }
  /// Syncs, logs the failure counts and gives `code` back, or ExitLastSaveFailed when `code` is 0 and
  /// the last save failed.
  int Finish(int code);

 private:
  Korvane::Tools::KVSaveFolderLock _lock;
  bool _inUse = false;
};

/// A copy of the data folder's saves in a new temporary folder, made the data folder while alive;
/// the real folder and its environment come back (and the copy goes) on destruction.
class TemporaryDataCopy {
 public:
  TemporaryDataCopy();
  ~TemporaryDataCopy();
  TemporaryDataCopy(const TemporaryDataCopy&) = delete;
  TemporaryDataCopy& operator=(const TemporaryDataCopy&) = delete;

  /// The temporary data folder; empty when none could be made (the run should not play then).
  const std::string& Path() const { return _path; }

 private:
  std::string _path;
  std::string _old;
  bool _hadOld = false;
};

}  // namespace Zentrovan

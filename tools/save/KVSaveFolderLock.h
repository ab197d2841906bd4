#pragma once
// An advisory lock on a save folder: one writer per folder. The game holds it on its save folder for
// the whole run; the save tool takes it only while it writes. Readers never need it, since every file
// is replaced atomically. The lock is the kernel's (flock on the folder itself): it ends with the
// process however the process ends, so a crashed game never leaves a folder locked.

#include <string>

namespace Korvane::Tools {

class KVSaveFolderLock {
 public:
  enum class Result { Locked, InUse, Failed };

  /// An unlocked handle.
  KVSaveFolderLock() = default;
  ~KVSaveFolderLock();
  KVSaveFolderLock(KVSaveFolderLock&& other) noexcept;
  KVSaveFolderLock& operator=(KVSaveFolderLock&& other) noexcept;
  KVSaveFolderLock(const KVSaveFolderLock&) = delete;
  KVSaveFolderLock& operator=(const KVSaveFolderLock&) = delete;

  /// Locks `folder` (created with its parents when missing) without waiting. InUse when another
  /// process holds it; Failed (with `error`) when the folder cannot be made or opened.
  Result Acquire(const std::string& folder, std::string& error);
  /// Gives the lock up (also on destruction).
  void Release();
  bool IsLocked() const { return _fd >= 0; }
  /// The folder locked, as given to Acquire.
  const std::string& Folder() const { return _folder; }

 private:
  int _fd = -1;
  std::string _folder;
};

}  // namespace Korvane::Tools

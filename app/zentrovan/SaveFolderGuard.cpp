/*
 * Keeps one game at a time on a save folder and lets a demo play on a throwaway copy. The guard
 * turns flushing on and takes the folder's lock; its caller must ask InUse before playing and pass
 * the exit code through Finish. The copy works by pointing ZENTROVAN_DATA_DIR at a temporary
 * folder for as long as the object lives.
 */
#include "app/zentrovan/SaveFolderGuard.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/device/DataFolder.h"
#include "tools/save/KVSaveFlusher.h"
#include "tools/save/KVSaveLoadManager.h"

namespace Zentrovan {

using Korvane::Tools::KVSaveFolderLock;
using Korvane::Tools::KVSaveLoadManager;
using Korvane::Tools::KVSaveFlusher::FlushNow;
namespace fs = std::filesystem;

SaveFolderGuard::SaveFolderGuard() {
  Korvane::Tools::KVSaveFlusher::SetEnabled(true);
  const std::string folder = KVSaveLoadManager::DetermineSavePath();
  if (folder.empty()) return;  // no data folder: every save fails and says so
  std::string error;
  switch (_lock.Acquire(folder, error)) {
    case KVSaveFolderLock::Result::Locked:
      break;
    case KVSaveFolderLock::Result::InUse:
      _inUse = true;
      std::fprintf(stderr,
                   "zentrovan: the save folder %s is in use by another Zentrovan game; one game at a time "
                   "can play on a data folder (close the other one, or give this one another "
                   "ZENTROVAN_DATA_DIR)\n",
                   folder.c_str());
      break;
    case KVSaveFolderLock::Result::Failed:
      // A folder that cannot even be made (a read-only disk): the game plays and says its saves fail.
      std::fprintf(stderr, "zentrovan: %s\n", error.c_str());
      break;
  }
}

SaveFolderGuard::~SaveFolderGuard() {
  FlushNow();
}

// The flush comes before the release, so another game can take the folder only after it. A failed
// save changes only a code of 0: a run that ended with 1 still returns 1.
int SaveFolderGuard::Finish(int code) {
  FlushNow();
  KVSaveLoadManager::ReportFailureCounts();
  _lock.Release();
  if (code == 0 && KVSaveLoadManager::GetSaveFailures().lastFailed) return ExitLastSaveFailed;
  return code;
}

TemporaryDataCopy::TemporaryDataCopy() {
  const std::string real = Platform::DataFolder::PersistentDataPath();
  std::string pattern = (fs::temp_directory_path() / "zentrovan-demo-XXXXXX").string();
  // On failure the path stays empty, which tells the caller there is no copy and the destructor to
  // leave the environment alone.
  if (mkdtemp(pattern.data()) == nullptr) return;
  _path = pattern;
  // Only regular files and folders are copied: a link or FIFO among the saves stays behind.
  std::error_code ec;
  const fs::path from = fs::path(real) / "KVData";
  if (!real.empty() && fs::is_directory(fs::symlink_status(from, ec))) {
    for (fs::recursive_directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
      const fs::path to = fs::path(_path) / "KVData" / fs::relative(it->path(), from, ec);
      const fs::file_status status = it->symlink_status(ec);
      if (fs::is_directory(status))
        fs::create_directories(to, ec);
      else if (fs::is_regular_file(status))
        fs::copy_file(it->path(), to, fs::copy_options::overwrite_existing, ec);
      // The loop stops on an error, so one entry that could not be copied is forgotten here and
      // the rest still follow.
      ec.clear();
    }
  }
  const char* old = std::getenv("ZENTROVAN_DATA_DIR");
  _hadOld = old != nullptr;
  // Copied into a string before setenv, which may invalidate the pointer getenv returned.
  if (old) _old = old;
  setenv("ZENTROVAN_DATA_DIR", _path.c_str(), 1);
}

TemporaryDataCopy::~TemporaryDataCopy() {
  if (_path.empty()) return;
  // Flushed while the copy still exists and the variable still names it; only then is the old
  // value restored, or the variable removed if there was none.
  FlushNow();
  if (_hadOld)
    setenv("ZENTROVAN_DATA_DIR", _old.c_str(), 1);
  else
    unsetenv("ZENTROVAN_DATA_DIR");
  std::error_code ec;
  fs::remove_all(_path, ec);
}

}  // namespace Zentrovan

/*
 * Turns save objects into files and back through the active method, and keeps account of what went
 * wrong on the way. Save encodes, moves a file marked unreadable aside, writes, and then records
 * the outcome; Load decodes the live file and falls back to its swap companion when the live one
 * is present but unreadable. The two meet in the set of unreadable paths: Load marks a path there,
 * and the next Save that gets past encoding acts on the mark. Failures are counted by path and
 * kind, and a success for a path closes its counts.
 */
#include "tools/save/KVSaveLoadManager.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "platform/device/DataFolder.h"
#include "platform/log/Log.h"
#include "tools/save/KVSaveFile.h"
#include "tools/save/KVSaveFlusher.h"
#include "tools/save/KVSaveFormatError.h"
#include "tools/save/KVSaveLoadManagerMethods.h"
#include "tools/save/records/KVSaveRecordRanges.h"

namespace Korvane::Tools {
namespace {

constexpr std::string_view Tag = "[KVSaveLoadManager] ";

// Files found unreadable by a load and not yet set aside by a save (full paths).
std::set<std::string>& UnreadableFiles() {
  static std::set<std::string> files;
  return files;
}
// Files whose previous version was loaded from the companion, so the log says it once.
std::set<std::string>& RecoveredFiles() {
  static std::set<std::string> files;
  return files;
}

// Failed saves by file and kind of failure: the first is logged, the rest only counted.
std::map<std::pair<std::string, std::string>, long>& FailureCounts() {
  static std::map<std::pair<std::string, std::string>, long> counts;
  return counts;
}
KVSaveLoadManager::SaveFailures& Failures() {
  static KVSaveLoadManager::SaveFailures failures;
  return failures;
}

// The returned text is half of the key in FailureCounts, so codes that share a text share one log
// line and one count: ENOSPC followed by EDQUOT on the same file is logged once and counted once.
std::string KindOfWriteError(int code) {
  switch (code) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return "disk full";
    case EROFS:
      return "read-only disk";
    case EACCES:
    case EPERM:
      return "no permission to write";
    default:
      return "write error";
  }
}

void ReportUnreadable(const std::string& path, const std::string& reason) {
  // Reported once: the game loads its records more than once at start.
  if (!UnreadableFiles().insert(path).second) return;
  Platform::Log::Error(std::string(Tag) + "Cannot read save file " + path + ": " + reason +
                       "; it is ignored and will be kept aside as " + path +
                       std::string(KVSaveLoadManager::UnreadableSuffix) + " at the next save");
}

// Moves an unreadable file out of the way before a save replaces it; an earlier copy is never replaced.
void SetAsideIfUnreadable(const std::string& path) {
  auto found = UnreadableFiles().find(path);
  if (found == UnreadableFiles().end()) return;
  // The marks go before the move is tried, so one unreadable finding leads to one attempt.
  // Dropping the recovered mark as well lets a later recovery of this path be logged again.
  UnreadableFiles().erase(found);
  RecoveredFiles().erase(path);
  std::string error;
  const std::string kept = KVSaveFile::MoveAside(path, KVSaveLoadManager::UnreadableSuffix, error);
  if (!kept.empty())
    Platform::Log::Warning(std::string(Tag) + "Kept unreadable save file as " + kept);
  else if (!error.empty())
    Platform::Log::Error(std::string(Tag) + "Cannot keep unreadable save file " + path + " aside: " + error);
}

void SaveFailed(const std::string& path, const std::string& kind, const std::string& message) {
  auto& failures = Failures();
  ++failures.failed;
  failures.lastFailed = true;
  failures.kind = kind;
  // The entry starts at 0 because the first failure is logged, not counted. Three "disk full"
  // failures of one file give one error line and a count of 2.
  auto [entry, first] = FailureCounts().try_emplace({path, kind}, 0);
  if (first)
    Platform::Log::Error(std::string(Tag) + "Cannot save " + path + ": " + message +
                         " (further failures of this kind are counted, not logged)");
  else
    ++entry->second;
}

void LogCount(const std::pair<std::string, std::string>& key, long count) {
  if (count > 0)
    Platform::Log::Warning(std::string(Tag) + std::to_string(count) + (count == 1 ? " more save of " : " more saves of ") + key.first +
                           " failed (" + key.second + ")");
}

// Ends the run of failures for this path, whatever their kinds. After five failures of one kind,
// the first has been logged and this reports "4 more saves"; with the entry erased, the next
// failure is logged in full again. The total and the latest kind in SaveFailures stay as they
// were.
void SaveSucceeded(const std::string& path) {
  Failures().lastFailed = false;
  auto& counts = FailureCounts();
  for (auto it = counts.begin(); it != counts.end();) {
    if (it->first.first == path) {
      LogCount(it->first, it->second);
      it = counts.erase(it);
    } else {
      ++it;
    }
  }
}

void ReportSyncError() {
  // Each distinct message is logged once for the life of the process; ResetFailures does not clear
  // this set.
  static std::set<std::string> reported;
  const std::string error = KVSaveFlusher::TakeError();
  if (!error.empty() && reported.insert(error).second)
    Platform::Log::Error(std::string(Tag) + "Saved files may not survive a power cut: " + error);
}

// One file read and decoded as the active method sees it.
struct Decoded {
  // One of three outcomes holds: missing is true, object is set, or reason says why the file could
  // not be used.
  bool missing = false;
  std::optional<KVSaveObject> object;
  std::string reason;  // when neither missing nor read
};

// Runs the checks from cheapest to most specific: present, readable, not empty, decodable, of the
// wanted type, within range. The first that fails decides the reason that Load logs.
Decoded Decode(KVSaveObjectType objectType, const std::string& path) {
  Decoded result;
  KVSaveFile::ReadResult file = KVSaveFile::Read(path);
  switch (file.status) {
    case KVSaveFile::ReadResult::Status::Missing:
      result.missing = true;
      return result;
    case KVSaveFile::ReadResult::Status::Failed:
      result.reason = file.error;
      return result;
    case KVSaveFile::ReadResult::Status::Read:
      break;
  }
  if (file.bytes.empty()) {
    result.reason = "the file is empty";
    return result;
  }
  std::optional<KVSaveObject> object;
  // Only a KVSaveFormatError makes the file count as unreadable. Other exceptions pass through to
  // the caller of Load, and the path is not marked.
  try {
    object = KVSaveLoadManager::saveLoadMethod->Load(objectType, file.bytes);
  } catch (const KVSaveFormatError& e) {
    result.reason = e.what();
    return result;
  }
  if (!object) {
    result.reason = "it cannot be decrypted";
    return result;
  }
  if (TypeOf(*object) != objectType) {
    result.reason = "it holds a " + std::string(TypeName(TypeOf(*object))) + ", not a " +
                    std::string(TypeName(objectType));
    return result;
  }
  if (std::string range = FindOutOfRange(*object); !range.empty()) {
    result.reason = "it holds values the game cannot play (" + range + ")";
    return result;
  }
  result.object = std::move(object);
  return result;
}

}  // namespace

std::unique_ptr<IKVSaveLoadManagerMethod> KVSaveLoadManager::saveLoadMethod =
    std::make_unique<KVSaveLoadManagerMethodBinary>();

std::string KVSaveLoadManager::DetermineSavePath(std::string_view folderName) {
  std::string path;
  DetermineSavePath(folderName, path);
  return path;
}

void KVSaveLoadManager::DetermineSavePath(std::string_view folderName, std::string& out) {
  Platform::DataFolder::PersistentDataPath(out);
  // An empty result tells callers that there is no data folder. Going on would build a path from
  // the file system root, "/KVData/...". With "/data" and "slot1" the result is
  // "/data/KVData/slot1/".
  if (out.empty()) return;
  out.append(_baseFolderName).append(folderName).push_back('/');
}

bool KVSaveLoadManager::Save(const KVSaveObject& saveObject, std::string_view fileName,
                             std::string_view foldername) {
  // The path and the bytes keep their room from one save to the next: a game saves every frame
  // in which it changes, and these are the same few names and sizes. Never destroyed, so a save
  // made while the program exits still has them.
  thread_local std::string& path = *new std::string;
  thread_local KVSaveBytes& bytes = *new KVSaveBytes;
  DetermineSavePath(foldername, path);
  if (path.empty()) {
    SaveFailed(std::string(fileName), "no data folder", "no persistent data folder");
    return false;
  }
  path.append(fileName);
  bytes.clear();
  try {
    // Encoding comes before the disk is touched, so an object that cannot be encoded leaves the
    // existing file and its unreadable mark as they were.
    saveLoadMethod->Save(saveObject, bytes);
  } catch (const std::exception& e) {
    SaveFailed(path, "cannot encode", e.what());
    return false;
  }
  // Has to come before Write, which replaces the file whose bytes are to be kept.
  SetAsideIfUnreadable(path);
  KVSaveFile::WriteError error;
  if (!KVSaveFile::Write(path, bytes, error)) {
    SaveFailed(path, KindOfWriteError(error.code), error.message);
    return false;
  }
  SaveSucceeded(path);
  // Syncing happens in the background, so an error picked up here may belong to an earlier save.
  // It is logged and does not change the result of this one.
  ReportSyncError();
  return true;
}

std::optional<KVSaveObject> KVSaveLoadManager::Load(KVSaveObjectType objectType, std::string_view fileName,
                                                    std::string_view foldername) {
  const std::string folder = DetermineSavePath(foldername);
  if (folder.empty()) return std::nullopt;
  const std::string path = folder + std::string(fileName);
  Decoded live = Decode(objectType, path);
  // A missing file ends the load even when a companion exists; the companion stands in only for a
  // live file that is there but unreadable.
  if (live.missing) return std::nullopt;
  if (live.object) {
    // The file may have been replaced by a good one since it was marked. Without this, the next
    // save would set a readable file aside.
    UnreadableFiles().erase(path);
    RecoveredFiles().erase(path);
    return live.object;
  }
  ReportUnreadable(path, live.reason);
  // The companion holds the version before the live one: the newest that may still read.
  const std::string swap = path + std::string(KVSaveFile::SwapSuffix);
  Decoded previous = Decode(objectType, swap);
  // An unreadable companion is neither logged nor marked; the report on the live file covers both.
  if (!previous.object) return std::nullopt;
  if (RecoveredFiles().insert(path).second)
    Platform::Log::Warning(std::string(Tag) + "Loaded the previous version of " + path + " from " + swap);
  return previous.object;
}

const KVSaveLoadManager::SaveFailures& KVSaveLoadManager::GetSaveFailures() {
  return Failures();
}

void KVSaveLoadManager::ReportWriteFailure(const std::string& path, int errorCode, const std::string& message) {
  SaveFailed(path, KindOfWriteError(errorCode), message);
}

// Callers of ReportWriteFailure need this after a write that works: it clears lastFailed and lets
// the next failure of the path be logged again.
void KVSaveLoadManager::ReportWriteSuccess(const std::string& path) {
  SaveSucceeded(path);
}

void KVSaveLoadManager::ReportFailureCounts() {
  // Counts are zeroed, not erased, so later failures of the same kind are still counted instead of
  // logged anew. With 3 reported now and 2 more failures later, the next call reports 2.
  for (auto& [key, count] : FailureCounts()) {
    LogCount(key, count);
    count = 0;
  }
}

void KVSaveLoadManager::ResetFailures() {
  FailureCounts().clear();
  Failures() = {};
  UnreadableFiles().clear();
  RecoveredFiles().clear();
}

void KVSaveLoadManager::DeleteSave(std::string_view fileName, std::string_view folderName) {
  const std::string folder = DetermineSavePath(folderName);
  if (folder.empty()) return;
  const std::string path = folder + std::string(fileName);
  std::error_code ec;
  // Removing a file that does not exist is not an error, so ec stays clear for it.
  std::filesystem::remove(path, ec);
  if (ec) Platform::Log::Error(std::string(Tag) + "Cannot delete " + path + ": " + ec.message());
  std::filesystem::remove(path + std::string(KVSaveFile::SwapSuffix), ec);
  // A new file of this name must not inherit the mark and be set aside.
  UnreadableFiles().erase(path);
}

void KVSaveLoadManager::DeleteSaveFolder(std::string_view folderName) {
  const std::string folder = DetermineSavePath(folderName);
  if (folder.empty()) return;
  std::error_code ec;
  if (std::filesystem::is_directory(std::filesystem::symlink_status(folder, ec))) DeleteDirectory(folder);
}

// Works from the bottom up: files first, then each subfolder by recursion, then the folder itself,
// because remove takes a directory only when it is empty. Errors are logged and the rest is still
// tried.
void KVSaveLoadManager::DeleteDirectory(const std::string& target_dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> files, folders;
  // Both lists are taken before anything is deleted.
  for (fs::directory_iterator it(target_dir, ec), end; !ec && it != end; it.increment(ec)) {
    // symlink_status looks at the link itself, so a link to a folder lands among the files and is
    // removed without being entered.
    const fs::file_status status = it->symlink_status(ec);
    (fs::is_directory(status) ? folders : files).push_back(it->path());
  }
  if (ec) Platform::Log::Error(std::string(Tag) + "Cannot list " + target_dir + ": " + ec.message());
  for (const fs::path& file : files) {
    // permissions follows links, so calling it on one would change the mode of the link's target.
    if (!fs::is_symlink(fs::symlink_status(file, ec)))
      fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
    // This overwrites ec, so a failed permission change is not reported by itself; what counts is
    // whether the removal works.
    fs::remove(file, ec);
    if (ec) Platform::Log::Error(std::string(Tag) + "Cannot delete " + file.string() + ": " + ec.message());
  }
  for (const fs::path& folder : folders) {
    // A read-only folder would keep its entries; open it up first.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
    DeleteDirectory(folder.string());
  }
  // Fails when something below could not be deleted, so one stubborn file also gives an error line
  // for each folder above it, up to the first target_dir.
  fs::remove(target_dir, ec);
  if (ec) Platform::Log::Error(std::string(Tag) + "Cannot delete " + target_dir + ": " + ec.message());
}

}  // namespace Korvane::Tools

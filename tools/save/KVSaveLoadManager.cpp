/*
 * Encodes save objects into files, decodes them back and keeps a tally of failed writes. A save
 * builds its path, encodes through `saveLoadMethod`, lets `KVSaveRecovery` settle what an earlier
 * load found, and only then writes. A load passes `KVSaveRecovery` a decoder that also checks the
 * record's type and value ranges, and that may run on the live file and then on its companion.
 * Each save outcome updates two function-local statics: a summary for callers and a count per path
 * and kind of failure that keeps the log short.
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
#include "tools/save/KVSaveRecovery.h"
#include "tools/save/records/KVSaveRecordRanges.h"

namespace Korvane::Tools {
namespace {

constexpr std::string_view Tag = "[KVSaveLoadManager] ";

// Failed saves by file and kind of failure: the first is logged, the rest only counted.
std::map<std::pair<std::string, std::string>, long>& FailureCounts() {
  // The value counts failures after the logged one, so an entry at 0 means one failure, already
  // logged.
  static std::map<std::pair<std::string, std::string>, long> counts;
  return counts;
}
KVSaveLoadManager::SaveFailures& Failures() {
  static KVSaveLoadManager::SaveFailures failures;
  return failures;
}

// The returned text is half of the key in `FailureCounts`, so codes sharing a text share one log
// line: ENOSPC followed by EDQUOT on the same file is logged once and counted once.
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

void SaveFailed(const std::string& path, const std::string& kind, const std::string& message) {
  auto& failures = Failures();
  ++failures.failed;
  failures.lastFailed = true;
  failures.kind = kind;
  // A new path and kind enters at 0 and is logged; a known one is only incremented. Three equal
  // failures in a row give one log line and a count of 2.
  auto [entry, first] = FailureCounts().try_emplace({path, kind}, 0);
  if (first)
    Platform::Log::Error(std::string(Tag) + "Cannot save " + path + ": " + message +
                         " (further failures of this kind are counted, not logged)");
  else
    ++entry->second;
}

void LogCount(const std::pair<std::string, std::string>& key, long count) {
  if (count > 0)
    Platform::Log::Warning(std::string(Tag) + std::to_string(count) +
                           (count == 1 ? " more save of " : " more saves of ") + key.first + " failed (" +
                           key.second + ")");
}

void SaveSucceeded(const std::string& path) {
  // Only the flag is reset; the total in `failed` and the last `kind` stay as they were.
  Failures().lastFailed = false;
  auto& counts = FailureCounts();
  for (auto it = counts.begin(); it != counts.end();) {
    // Every kind recorded for this path is closed, so the next failure of the file is logged in
    // full again.
    if (it->first.first == path) {
      LogCount(it->first, it->second);
      // Erasing invalidates the iterator, so the loop goes on from the one `erase` returns and
      // increments only in the other branch.
      it = counts.erase(it);
    } else {
      ++it;
    }
  }
}

void ReportSyncError() {
  static std::set<std::string> reported;
  const std::string error = KVSaveFlusher::TakeError();
  // `insert` reports whether the text is new, so the same error is logged once per process however
  // many saves meet it.
  if (!error.empty() && reported.insert(error).second)
    Platform::Log::Error(std::string(Tag) + "Saved files may not survive a power cut: " + error);
}

// Why `bytes` do not hold a playable record of `objectType` (empty when they do; the record in `out`).
std::string Decode(KVSaveObjectType objectType, std::span<const std::uint8_t> bytes,
                   std::optional<KVSaveObject>& out) {
  if (bytes.empty()) return "the file is empty";
  std::optional<KVSaveObject> object;
  try {
    object = KVSaveLoadManager::saveLoadMethod->Load(objectType, bytes);
  } catch (const KVSaveFormatError& e) {
    // Only format errors become a reason that lets recovery try the companion; any other exception
    // passes through to the caller of `Load`.
    return e.what();
  }
  // An empty result without an exception is how the encrypted methods report a failed decryption.
  if (!object) return "it cannot be decrypted";
  // The templated `Load` calls `std::get<T>` without a check of its own and relies on this one; a
  // record of another type would make it throw.
  if (TypeOf(*object) != objectType)
    return "it holds a " + std::string(TypeName(TypeOf(*object))) + ", not a " +
           std::string(TypeName(objectType));
  if (std::string range = FindOutOfRange(*object); !range.empty())
    return "it holds values the game cannot play (" + range + ")";
  // Assigned only once every check has passed, so a rejected live file leaves `out` untouched for
  // the companion's attempt.
  out = std::move(object);
  return {};
}

}  // namespace

// `Save` and `Decode` dereference this without a null check, so a replacement must be a real
// object.
std::unique_ptr<IKVSaveLoadManagerMethod> KVSaveLoadManager::saveLoadMethod =
    std::make_unique<KVSaveLoadManagerMethodBinary>();

std::string KVSaveLoadManager::DetermineSavePath(std::string_view folderName) {
  std::string path;
  DetermineSavePath(folderName, path);
  return path;
}

void KVSaveLoadManager::DetermineSavePath(std::string_view folderName, std::string& out) {
  Platform::DataFolder::PersistentDataPath(out);
  // The empty string is the sign for "no data folder" that callers test. Appending to it would
  // give "/KVData/...", a path at the root of the file system.
  if (out.empty()) return;
  // The base name brings both of its slashes and the last one is added here, so callers append a
  // file name directly: "/data" and "Slots" give "/data/KVData/Slots/".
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
    // There is no path to key the failure by yet, so the bare file name takes its place.
    SaveFailed(std::string(fileName), "no data folder", "no persistent data folder");
    return false;
  }
  path.append(fileName);
  // Clearing keeps the capacity. It is needed because the encrypter appends to the buffer it is
  // given, and old bytes would end up in front of the new record.
  bytes.clear();
  try {
    saveLoadMethod->Save(saveObject, bytes);
  } catch (const std::exception& e) {
    // Encoding fails before anything on disk has been touched, so the existing file and its
    // companion stay as they are.
    SaveFailed(path, "cannot encode", e.what());
    return false;
  }
  // Comes after encoding and right before the write: it moves files and uses up the note left by
  // the last load, which a save that never reaches the disk should not do.
  KVSaveRecovery::BeforeWrite(path, Tag);
  KVSaveFile::WriteError error;
  if (!KVSaveFile::Write(path, bytes, error)) {
    SaveFailed(path, KindOfWriteError(error.code), error.message);
    return false;
  }
  SaveSucceeded(path);
  // A sync error is logged but does not change the result; the save still counts as successful.
  ReportSyncError();
  return true;
}

std::optional<KVSaveObject> KVSaveLoadManager::Load(KVSaveObjectType objectType, std::string_view fileName,
                                                    std::string_view foldername) {
  const std::string folder = DetermineSavePath(foldername);
  if (folder.empty()) return std::nullopt;
  const std::string path = folder + std::string(fileName);
  std::optional<KVSaveObject> object;
  const KVSaveRecovery::Outcome outcome = KVSaveRecovery::Read(
      path, [&](std::span<const std::uint8_t> bytes) { return Decode(objectType, bytes, object); });
  // `liveProblem` is empty when the file is merely missing, so a first start logs no error here.
  if (outcome.firstReport && !outcome.liveProblem.empty())
    Platform::Log::Error(std::string(Tag) + "Cannot read save file " + path + ": " + outcome.liveProblem +
                         "; it is ignored and will be kept aside as " + path + std::string(UnreadableSuffix) +
                         " at the next save");
  // Placed after the error above, so an unreadable file without a usable companion is still
  // reported before nothing is returned.
  if (outcome.from == KVSaveRecovery::Outcome::From::Nothing) return std::nullopt;
  if (outcome.firstReport && outcome.from == KVSaveRecovery::Outcome::From::Companion)
    Platform::Log::Warning(std::string(Tag) + "Loaded the previous version of " + path + " from " + path +
                           std::string(KVSaveFile::SwapSuffix) +
                           (outcome.liveProblem.empty() ? " (the file itself is missing)" : ""));
  return object;
}

const KVSaveLoadManager::SaveFailures& KVSaveLoadManager::GetSaveFailures() {
  return Failures();
}

void KVSaveLoadManager::ReportWriteFailure(const std::string& path, int errorCode,
                                           const std::string& message) {
  SaveFailed(path, KindOfWriteError(errorCode), message);
}

void KVSaveLoadManager::ReportWriteSuccess(const std::string& path) {
  SaveSucceeded(path);
}

void KVSaveLoadManager::ReportFailureCounts() {
  for (auto& [key, count] : FailureCounts()) {
    // Zeroing the count but keeping the entry means further failures are still only counted, and
    // the next report covers just those since this one.
    LogCount(key, count);
    count = 0;
  }
}

void KVSaveLoadManager::ResetFailures() {
  FailureCounts().clear();
  Failures() = {};
  // The recovery notes go too, so the next save moves no file on account of an earlier load.
  KVSaveRecovery::ForgetAll();
}

void KVSaveLoadManager::DeleteSave(std::string_view fileName, std::string_view folderName) {
  const std::string folder = DetermineSavePath(folderName);
  if (folder.empty()) return;
  const std::string path = folder + std::string(fileName);
  std::error_code ec;
  // The companion first: a live file missing beside a companion is loaded from the companion.
  std::filesystem::remove(path + std::string(KVSaveFile::SwapSuffix), ec);
  std::filesystem::remove(path, ec);
  // Removing a file that does not exist sets no error, so deleting an absent save is silent.
  if (ec) Platform::Log::Error(std::string(Tag) + "Cannot delete " + path + ": " + ec.message());
  // A note left behind would make the next save of this name try to move files that are gone.
  KVSaveRecovery::Forget(path);
}

void KVSaveLoadManager::DeleteSaveFolder(std::string_view folderName) {
  const std::string folder = DetermineSavePath(folderName);
  if (folder.empty()) return;
  std::error_code ec;
  // A missing folder has a status that is not a directory, so it is skipped without a log line.
  if (std::filesystem::is_directory(std::filesystem::symlink_status(folder, ec))) DeleteDirectory(folder);
}

void KVSaveLoadManager::DeleteDirectory(const std::string& target_dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> files, folders;
  // Both lists are taken before anything is deleted.
  for (fs::directory_iterator it(target_dir, ec), end; !ec && it != end; it.increment(ec)) {
    // `symlink_status` describes the link itself, so a link to a folder lands in `files` and is
    // removed without being entered.
    const fs::file_status status = it->symlink_status(ec);
    (fs::is_directory(status) ? folders : files).push_back(it->path());
  }
  // A listing error does not stop the deletion; the entries collected so far are still removed.
  if (ec) Platform::Log::Error(std::string(Tag) + "Cannot list " + target_dir + ": " + ec.message());
  for (const fs::path& file : files) {
    // `permissions` follows links, so without this test it would change the mode of the file a
    // link points to.
    if (!fs::is_symlink(fs::symlink_status(file, ec)))
      fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
    fs::remove(file, ec);
    if (ec) Platform::Log::Error(std::string(Tag) + "Cannot delete " + file.string() + ": " + ec.message());
  }
  for (const fs::path& folder : folders) {
    // A read-only folder would keep its entries; open it up first.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
    DeleteDirectory(folder.string());
  }
  // `remove` takes a directory only when it is empty, so an entry that could not be deleted above
  // leads to a second error here, for its folder.
  fs::remove(target_dir, ec);
  if (ec) Platform::Log::Error(std::string(Tag) + "Cannot delete " + target_dir + ": " + ec.message());
}

}  // namespace Korvane::Tools

#pragma once
// The one place where save objects become files and files become save objects.
// Files live at <persistent data folder>/KVData/<folder>/<file name>; the active method decides the bytes.
//
// Nothing is lost: a save replaces a file atomically (see KVSaveFile.h); a file that exists but cannot
// be read (or holds values the game cannot play, see KVSaveRecordRanges.h) is logged with its path and
// kept as "<name>.unreadable" (".unreadable.1", ... when taken) before the next save of that name; its
// load, and the load of a missing file, give the previous version from the companion "<name>.swap" when
// that one reads, else nothing (see KVSaveRecovery.h).
// A failed write is logged once per file and kind of failure (a count follows when the failures end),
// and the caller carries on with what it holds; SaveFailures() tells how saving goes.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "tools/save/IKVSaveLoadManagerMethod.h"

namespace Korvane::Tools {

class KVSaveLoadManager {
 public:
  KVSaveLoadManager() = delete;

  static constexpr std::string_view _baseFolderName = "/KVData/";
  static constexpr std::string_view _defaultFolderName = "KVSaveLoadManager";
  /// Suffix of the copy kept of a file that could not be read.
  static constexpr std::string_view UnreadableSuffix = ".unreadable";

  /// The method every Save and Load uses; binary unless replaced. Never null.
  static std::unique_ptr<IKVSaveLoadManagerMethod> saveLoadMethod;

  /// Writes `saveObject` as `fileName` in `foldername`, creating the folders. The file holds its old or its
  /// new complete content whatever happens to the process. False (and an error logged) if it cannot be
  /// written.
  static bool Save(const KVSaveObject& saveObject, std::string_view fileName,
                   std::string_view foldername = _defaultFolderName);

  /// Reads `fileName` from `foldername`. Nothing, silently, if neither the file nor its companion exists
  /// (nothing is created). Nothing, logged, if the file cannot be read or holds another type than
  /// `objectType`.
  static std::optional<KVSaveObject> Load(KVSaveObjectType objectType, std::string_view fileName,
                                          std::string_view foldername = _defaultFolderName);
  /// Load of a record type known at compile time.
  template <class T>
  static std::optional<T> Load(std::string_view fileName, std::string_view foldername = _defaultFolderName) {
    auto object = Load(SaveObjectTypeOf<T>(), fileName, foldername);
    if (!object) return std::nullopt;
    return std::get<T>(std::move(*object));
  }

  /// Deletes one save (and its swap file) if it exists.
  static void DeleteSave(std::string_view fileName, std::string_view folderName = _defaultFolderName);
  /// Deletes a save folder and everything in it, if it exists.
  static void DeleteSaveFolder(std::string_view folderName = _defaultFolderName);
  /// Deletes `target_dir` recursively, read-only entries included. Symbolic links are removed, never
  /// followed.
  static void DeleteDirectory(const std::string& target_dir);

  /// How saving goes in this process, for notices and summaries.
  struct SaveFailures {
    long failed = 0;          // saves that failed since the process started
    bool lastFailed = false;  // the latest save failed
    std::string kind;         // of the latest failure: "disk full", "read-only disk", ...
  };
  static const SaveFailures& GetSaveFailures();
  /// Files the game keeps beside the records (written with KVSaveFile::Write) report their writes here,
  /// so their failures are said once and counted like the records'. `errorCode` is the errno.
  static void ReportWriteFailure(const std::string& path, int errorCode, const std::string& message);
  static void ReportWriteSuccess(const std::string& path);
  /// Logs how many failures each file had since its first was logged (one line per file and kind).
  static void ReportFailureCounts();
  /// Forgets the failures and unreadable files seen so far (tests start clean with it).
  static void ResetFailures();

  /// Persistent data folder + "/KVData/" + folderName + "/" (empty if there is no data folder).
  static std::string DetermineSavePath(std::string_view folderName = _defaultFolderName);
  /// The same into `out`, reusing its room (saves build their paths on every write without allocating).
  static void DetermineSavePath(std::string_view folderName, std::string& out);
};

}  // namespace Korvane::Tools

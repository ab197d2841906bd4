#include "tools/save/KVSaveLoadManager.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>

#include "platform/device/DataFolder.h"
#include "platform/log/Log.h"
#include "tools/save/KVSaveFile.h"
#include "tools/save/KVSaveFormatError.h"
#include "tools/save/KVSaveLoadManagerMethods.h"

namespace Korvane::Tools {
namespace {

constexpr std::string_view Tag = "[KVSaveLoadManager] ";

// Files found unreadable by a load and not yet set aside by a save (full paths).
std::set<std::string>& UnreadableFiles() {
  static std::set<std::string> files;
  return files;
}

void ReportUnreadable(const std::string& path, const std::string& reason) {
  // Reported once: the game loads its records more than once at start.
  if (!UnreadableFiles().insert(path).second) return;
  Platform::Log::Error(std::string(Tag) + "Cannot read save file " + path + ": " + reason +
                       "; it is ignored and will be kept as " + path +
                       std::string(KVSaveLoadManager::UnreadableSuffix) + " at the next save");
}

// Moves an unreadable file out of the way before a save replaces it.
void SetAsideIfUnreadable(const std::string& path) {
  auto found = UnreadableFiles().find(path);
  if (found == UnreadableFiles().end()) return;
  UnreadableFiles().erase(found);
  const std::string kept = path + std::string(KVSaveLoadManager::UnreadableSuffix);
  if (std::rename(path.c_str(), kept.c_str()) == 0)
    Platform::Log::Warning(std::string(Tag) + "Kept unreadable save file as " + kept);
  else if (errno != ENOENT)
    Platform::Log::Error(std::string(Tag) + "Cannot keep unreadable save file " + path + " as " + kept +
                         ": " + std::strerror(errno));
}

}  // namespace

std::unique_ptr<IKVSaveLoadManagerMethod> KVSaveLoadManager::saveLoadMethod =
    std::make_unique<KVSaveLoadManagerMethodBinary>();

std::string KVSaveLoadManager::DetermineSavePath(std::string_view folderName) {
  const std::string root = Platform::DataFolder::PersistentDataPath();
  if (root.empty()) return {};
  return root + std::string(_baseFolderName) + std::string(folderName) + "/";
}

bool KVSaveLoadManager::Save(const KVSaveObject& saveObject, std::string_view fileName,
                             std::string_view foldername) {
  const std::string folder = DetermineSavePath(foldername);
  if (folder.empty()) {
    Platform::Log::Error(std::string(Tag) + "Cannot save " + std::string(fileName) +
                         ": no persistent data folder");
    return false;
  }
  const std::string path = folder + DetermineSaveFileName(fileName);
  KVSaveBytes bytes;
  bytes.reserve(1024);
  try {
    saveLoadMethod->Save(saveObject, bytes);
  } catch (const std::exception& e) {
    Platform::Log::Error(std::string(Tag) + "Cannot save " + path + ": " + e.what());
    return false;
  }
  SetAsideIfUnreadable(path);
  std::string error;
  if (!KVSaveFile::Write(path, bytes, error)) {
    Platform::Log::Error(std::string(Tag) + "Cannot save " + path + ": " + error);
    return false;
  }
  return true;
}

std::optional<KVSaveObject> KVSaveLoadManager::Load(KVSaveObjectType objectType, std::string_view fileName,
                                                    std::string_view foldername) {
  const std::string folder = DetermineSavePath(foldername);
  if (folder.empty()) return std::nullopt;
  const std::string path = folder + DetermineSaveFileName(fileName);
  KVSaveFile::ReadResult file = KVSaveFile::Read(path);
  switch (file.status) {
    case KVSaveFile::ReadResult::Status::Missing:
      return std::nullopt;
    case KVSaveFile::ReadResult::Status::Failed:
      ReportUnreadable(path, file.error);
      return std::nullopt;
    case KVSaveFile::ReadResult::Status::Read:
      break;
  }
  if (file.bytes.empty()) {
    ReportUnreadable(path, "the file is empty");
    return std::nullopt;
  }
  std::optional<KVSaveObject> object;
  try {
    object = saveLoadMethod->Load(objectType, file.bytes);
  } catch (const KVSaveFormatError& e) {
    ReportUnreadable(path, e.what());
    return std::nullopt;
  }
  if (!object) {
    ReportUnreadable(path, "it cannot be decrypted");
    return std::nullopt;
  }
  if (TypeOf(*object) != objectType) {
    ReportUnreadable(path, "it holds a " + std::string(TypeName(TypeOf(*object))) + ", not a " +
                               std::string(TypeName(objectType)));
    return std::nullopt;
  }
  UnreadableFiles().erase(path);
  return object;
}

void KVSaveLoadManager::DeleteSave(std::string_view fileName, std::string_view folderName) {
  const std::string folder = DetermineSavePath(folderName);
  if (folder.empty()) return;
  const std::string path = folder + DetermineSaveFileName(fileName);
  std::error_code ec;
  std::filesystem::remove(path, ec);
  if (ec) Platform::Log::Error(std::string(Tag) + "Cannot delete " + path + ": " + ec.message());
  std::filesystem::remove(path + std::string(KVSaveFile::SwapSuffix), ec);
  UnreadableFiles().erase(path);
}

void KVSaveLoadManager::DeleteSaveFolder(std::string_view folderName) {
  const std::string folder = DetermineSavePath(folderName);
  if (folder.empty()) return;
  std::error_code ec;
  if (std::filesystem::is_directory(std::filesystem::symlink_status(folder, ec))) DeleteDirectory(folder);
}

void KVSaveLoadManager::DeleteDirectory(const std::string& target_dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> files, folders;
  // Both lists are taken before anything is deleted.
  for (fs::directory_iterator it(target_dir, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::file_status status = it->symlink_status(ec);
    (fs::is_directory(status) ? folders : files).push_back(it->path());
  }
  if (ec) Platform::Log::Error(std::string(Tag) + "Cannot list " + target_dir + ": " + ec.message());
  for (const fs::path& file : files) {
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
  fs::remove(target_dir, ec);
  if (ec) Platform::Log::Error(std::string(Tag) + "Cannot delete " + target_dir + ": " + ec.message());
}

}  // namespace Korvane::Tools

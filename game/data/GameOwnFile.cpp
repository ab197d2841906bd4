#include "game/data/GameOwnFile.h"

#include <filesystem>
#include <span>

#include "platform/log/Log.h"
#include "tools/save/KVJsonRecord.h"
#include "tools/save/KVSaveFile.h"
#include "tools/save/KVSaveLoadManager.h"

using Korvane::Tools::KVSaveLoadManager;
namespace KVSaveFile = Korvane::Tools::KVSaveFile;

namespace GameOwnFile {
namespace {

// The JSON object in one file; the reason in `error` when there is a file but no object in it.
std::optional<nlohmann::json> Parse(const std::string& path, bool& present, std::string& error) {
  KVSaveFile::ReadResult read = KVSaveFile::Read(path);
  present = read.status != KVSaveFile::ReadResult::Status::Missing;
  if (read.status == KVSaveFile::ReadResult::Status::Missing) return std::nullopt;
  if (read.status == KVSaveFile::ReadResult::Status::Failed) {
    error = read.error;
    return std::nullopt;
  }
  // Deep nesting is refused before the parser builds anything from it.
  const std::string_view text(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
  if (std::string problem = Korvane::Tools::KVJsonRecord::ShapeProblem(text); !problem.empty()) {
    error = problem;
    return std::nullopt;
  }
  nlohmann::json json = nlohmann::json::parse(read.bytes.begin(), read.bytes.end(), nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  return json;
}

}  // namespace

std::string PathOf(std::string_view fileName) {
  const std::string folder = KVSaveLoadManager::DetermineSavePath();
  if (folder.empty()) return {};
  return folder + std::string(fileName);
}

void PathOf(std::string_view fileName, std::string& out) {
  KVSaveLoadManager::DetermineSavePath(KVSaveLoadManager::_defaultFolderName, out);
  if (!out.empty()) out.append(fileName);
}

std::optional<nlohmann::json> Read(std::string_view fileName) {
  const std::string path = PathOf(fileName);
  if (path.empty()) return std::nullopt;
  bool present = false;
  std::string error;
  if (auto json = Parse(path, present, error)) return json;
  if (!present) return std::nullopt;

  // Kept under a free name: an earlier unreadable copy is never replaced.
  std::string asideError;
  std::string aside = KVSaveFile::MoveAside(path, KVSaveLoadManager::UnreadableSuffix, asideError);
  if (aside.empty()) aside = "(not kept: " + asideError + ")";
  bool previousPresent = false;
  std::string previousError;
  auto previous = Parse(path + std::string(KVSaveFile::SwapSuffix), previousPresent, previousError);
  Platform::Log::Warning("[GameOwnFile] " + path + " cannot be read (" + error + "); kept as " + aside +
                         (previous ? ", the previous version is used" : ", starting afresh"));
  return previous;
}

bool Write(std::string_view fileName, const nlohmann::json& content) {
  return WriteText(fileName, content.dump());
}

bool WriteText(std::string_view fileName, std::string_view text) {
  // Kept between writes: the game writes its progress file in frames of play (never destroyed: a
  // save made while the program exits still has it).
  thread_local std::string& path = *new std::string;
  PathOf(fileName, path);
  if (path.empty()) return false;
  KVSaveFile::WriteError error;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  // Reported like the records' writes: a failing disk is said once per file and kind, then counted.
  if (KVSaveFile::Write(path, std::span<const std::uint8_t>(bytes, text.size()), error)) {
    KVSaveLoadManager::ReportWriteSuccess(path);
    return true;
  }
  KVSaveLoadManager::ReportWriteFailure(path, error.code, error.message);
  return false;
}

}  // namespace GameOwnFile

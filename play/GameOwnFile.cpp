#include "play/GameOwnFile.h"

#include <filesystem>
#include <span>

#include "platform/log/Log.h"
#include "tools/save/KVJsonRecord.h"
#include "tools/save/KVSaveFile.h"
#include "tools/save/KVSaveLoadManager.h"
#include "tools/save/KVSaveRecovery.h"

using Korvane::Tools::KVSaveLoadManager;
namespace KVSaveFile = Korvane::Tools::KVSaveFile;

namespace GameOwnFile {
namespace {

// The JSON object in a file's bytes; empty when it holds one, else why not.
std::string Parse(std::span<const std::uint8_t> bytes, nlohmann::json& out) {
  // Deep nesting is refused before the parser builds anything from it.
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (std::string problem = Korvane::Tools::KVJsonRecord::ShapeProblem(text); !problem.empty())
    return problem;
  nlohmann::json json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (json.is_discarded() || !json.is_object()) return "not a JSON object";
  out = std::move(json);
  return {};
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
  nlohmann::json json;
  const Korvane::Tools::KVSaveRecovery::Outcome outcome = Korvane::Tools::KVSaveRecovery::Read(
      path, [&json](std::span<const std::uint8_t> bytes) { return Parse(bytes, json); }, MaxSize);
  using From = Korvane::Tools::KVSaveRecovery::Outcome::From;
  if (outcome.firstReport)
    Platform::Log::Warning(
        "[GameOwnFile] " + path + " cannot be read (" +
        (outcome.liveProblem.empty() ? std::string("it is missing") : outcome.liveProblem) + ")" +
        (outcome.liveProblem.empty()
             ? std::string()
             : "; it will be kept aside as " + path + std::string(KVSaveLoadManager::UnreadableSuffix) +
                   " at the next save") +
        (outcome.from == From::Companion ? "; the previous version is used" : "; starting afresh"));
  if (outcome.from == From::Nothing) return std::nullopt;
  return json;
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
  Korvane::Tools::KVSaveRecovery::BeforeWrite(path, "[GameOwnFile] ");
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

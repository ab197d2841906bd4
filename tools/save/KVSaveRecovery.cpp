/*
 * Chooses between a save file and its companion at load, and puts the files in order before the
 * next write. `Read` tries the live file first and, when it is not taken, notes in a static map
 * what it found. `BeforeWrite` consumes that note: it moves the unreadable file aside and makes
 * the companion live. A path without a note needs no such step.
 */
#include "tools/save/KVSaveRecovery.h"

#include <map>

#include "platform/log/Log.h"
#include "tools/save/KVSaveFile.h"
#include "tools/save/KVSaveLoadManager.h"

namespace Korvane::Tools::KVSaveRecovery {
namespace {

// Files whose last load did not take the live file, until their next write.
struct Found {
  bool liveUnreadable = false;  // there is a live file, and it does not read
  bool fromCompanion = false;   // the load took the companion
};
std::map<std::string, Found>& Noted() {
  static std::map<std::string, Found> noted;
  return noted;
}

std::string Decode(const std::string& path, const Decoder& decode, std::size_t maxSize, bool& missing) {
  KVSaveFile::ReadResult file = KVSaveFile::Read(path, maxSize);
  missing = file.status == KVSaveFile::ReadResult::Status::Missing;
  // An empty string means success to the caller, so a missing file needs some text as well as the
  // flag.
  if (missing) return "missing";
  if (file.status == KVSaveFile::ReadResult::Status::Failed) return file.error;
  return decode(file.bytes);
}

}  // namespace

Outcome Read(const std::string& path, const Decoder& decode, std::size_t maxSize) {
  Outcome outcome;
  bool liveMissing = false;
  std::string problem = Decode(path, decode, maxSize, liveMissing);
  if (problem.empty()) {
    // A good read ends the episode, so a later problem with the same file counts as new.
    Noted().erase(path);
    outcome.from = Outcome::From::Live;
    return outcome;
  }
  if (!liveMissing) outcome.liveProblem = problem;
  bool companionMissing = false;
  const bool companion =
      Decode(path + std::string(KVSaveFile::SwapSuffix), decode, maxSize, companionMissing).empty();
  if (liveMissing && !companion) {
    // Neither version is usable and there is no live file to keep, so the next write has nothing
    // to move.
    Noted().erase(path);
    return outcome;
  }
  const Found found{!liveMissing, companion};
  auto [entry, inserted] = Noted().try_emplace(path, found);
  // True for a new note or a changed finding. Loading the same damaged file twice reports once; if
  // its companion stops reading in between, the second load reports again.
  outcome.firstReport = inserted || entry->second.liveUnreadable != found.liveUnreadable ||
                        entry->second.fromCompanion != found.fromCompanion;
  entry->second = found;
  outcome.from = companion ? Outcome::From::Companion : Outcome::From::Nothing;
  return outcome;
}

void BeforeWrite(const std::string& path, std::string_view tag) {
  auto entry = Noted().find(path);
  if (entry == Noted().end()) return;
  // Copied because the erase on the next line invalidates the entry. The note is used up even when
  // a move below fails.
  const Found found = entry->second;
  Noted().erase(entry);
  if (found.liveUnreadable) {
    std::string error;
    const std::string kept = KVSaveFile::MoveAside(path, KVSaveLoadManager::UnreadableSuffix, error);
    if (!kept.empty()) {
      Platform::Log::Warning(std::string(tag) + "Kept unreadable save file as " + kept);
    } else if (!error.empty()) {
      Platform::Log::Error(std::string(tag) + "Cannot keep unreadable save file " + path +
                           " aside: " + error);
      return;
    }
  }
  // With an unreadable live file and no usable companion, moving the former aside was all there
  // was to do.
  if (!found.fromCompanion) return;
  // The write that follows fills the companion in place: the version loaded from it moves out first.
  std::string error;
  if (!KVSaveFile::RestoreCompanion(path, error))
    Platform::Log::Error(std::string(tag) + "Cannot restore the previous version of " + path + ": " + error);
}

void Forget(const std::string& path) {
  Noted().erase(path);
}

void ForgetAll() {
  Noted().clear();
}

}  // namespace Korvane::Tools::KVSaveRecovery

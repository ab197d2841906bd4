#pragma once
// The way back to the last good version of a save file, shared by the records and the game's own files.
//
// A load takes the live file; when it is missing or does not read, the companion "<name>.swap" (the
// version before it) is taken instead. Nothing is moved at load: the unreadable file stays where it is
// until the next write of that name, which first keeps it aside as "<name>.unreadable" and then makes
// the companion live again, so the version that was loaded is whole on disk at every instant of the
// write that follows (a write overwrites the companion in place).

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "tools/save/KVSaveFile.h"

namespace Korvane::Tools::KVSaveRecovery {

/// Decodes a file's bytes into the caller's value: empty when taken, else why not.
using Decoder = std::function<std::string(std::span<const std::uint8_t>)>;

struct Outcome {
  enum class From { Nothing, Live, Companion } from = From::Nothing;
  /// Why the live file was not taken, when it exists and was not.
  std::string liveProblem;
  /// The first load to find this file so since it was last read or written: the one to report it.
  bool firstReport = false;
};

/// Reads `path` (at most `maxSize` bytes) through `decode`, falling back to the companion (see above). A
/// missing live file beside a companion that does not read either is Nothing, silently (a first write cut
/// short).
Outcome Read(const std::string& path, const Decoder& decode, std::size_t maxSize = KVSaveFile::MaxSaveSize);

/// Readies `path` for a write after a load that did not take the live file: the unreadable file is kept
/// aside, the companion made live. Does nothing otherwise. Logs what it moves under `tag`.
void BeforeWrite(const std::string& path, std::string_view tag);

/// Forgets what loads found of `path` (deleted), or of every file.
void Forget(const std::string& path);
void ForgetAll();

}  // namespace Korvane::Tools::KVSaveRecovery

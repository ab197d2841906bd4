#pragma once
// Reading and crash-safe writing of one save file. Usable for any small file the game keeps beside
// its records (the same guarantees hold for every name written through here).
//
// A write never touches the live file's bytes. The new content goes into a companion file
// "<name>.swap", which is then exchanged with the live name in one atomic rename (RENAME_EXCHANGE):
// a process killed at any moment leaves the live name with its old or its new complete content.
// The swap file keeps the previous content and is overwritten in place at the next save, so no
// save truncates or unlinks a file holding data (on ext4 either one forces an early flush of the
// new blocks and costs several times the write itself). Power loss is covered by KVSaveFlusher,
// which syncs the written names in the background, and by loaders falling back to the companion.
//
// Only regular files are read or written over: a name held by a FIFO, a device, a link or a folder is
// never opened through (no blocking, no following links).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Korvane::Tools::KVSaveFile {

/// Suffix of the companion file a save writes before swapping it in.
inline constexpr std::string_view SwapSuffix = ".swap";
/// Largest file read as a save; anything bigger is refused unread. Fuzzing builds use a small cap so
/// inputs can reach it.
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
inline constexpr std::size_t MaxSaveSize = 64u << 10;
#else
inline constexpr std::size_t MaxSaveSize = 16u << 20;
#endif

struct ReadResult {
  enum class Status { Missing, Read, Failed } status = Status::Missing;
  std::vector<std::uint8_t> bytes;  // when Read
  std::string error;                // when Failed
  bool notRegular = false;          // when Failed because the name is not a regular file
};

/// Reads a whole regular file of at most `maxSize` bytes. Missing (no file or no folder) creates nothing.
/// A symbolic link, FIFO, device or folder is Failed (notRegular) without being opened through or
/// waited on; a larger file is Failed unread.
ReadResult Read(const std::string& path, std::size_t maxSize = MaxSaveSize);

/// Why a write failed: the errno of the failing call (ENOSPC, EROFS, EACCES, ...) and a description.
struct WriteError {
  int code = 0;
  std::string message;
};

/// Replaces the file's content with `bytes` atomically, creating missing parent folders. A companion
/// that is not a regular file is replaced; a live name that is not a regular file is moved aside
/// ("<name>.unreadable", ".unreadable.1", ...) first. Both repairs are logged as warnings. False on
/// failure; the file then keeps its old content. Every name written is handed to KVSaveFlusher.
bool Write(const std::string& path, std::span<const std::uint8_t> bytes, WriteError& error);
/// As above, with the description only.
bool Write(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);

/// A save file kept open so that fixed-width fields of its content are rewritten in place, for a
/// file the game changes in many frames (the picture's progress): one small write a changed field
/// instead of the whole file. A patch that stays within one PatchPage-aligned page is a single
/// copy into one page of the file, so a process killed at any moment leaves every field with its
/// old or its new bytes; the caller lays its fields out so none crosses a page, and writes the
/// whole file with Write whenever its layout changes (which also leaves the previous version in
/// the companion). Patched names are handed to KVSaveFlusher like written ones.
class PatchableFile {
 public:
  static constexpr std::size_t PatchPage = 4096;

  PatchableFile() = default;
  ~PatchableFile() { Close(); }
  PatchableFile(const PatchableFile&) = delete;
  PatchableFile& operator=(const PatchableFile&) = delete;

  /// Opens the live regular file at `path` (as Write left it) for patching. False (with `error`)
  /// when there is none or it is not a regular file.
  bool Open(const std::string& path, WriteError& error);
  bool IsOpen() const { return _fd >= 0; }
  /// Overwrites `bytes.size()` bytes at `offset`; the range must not cross a PatchPage boundary
  /// (false, EINVAL, nothing written). False (with `error`) when the write fails.
  bool Patch(std::size_t offset, std::span<const std::uint8_t> bytes, WriteError& error);
  /// Hands the patched name to KVSaveFlusher: once after a frame's patches.
  void NoteWritten() const;
  void Close();

 private:
  int _fd = -1;
  std::string _path;
};

/// Moves `path` to the first free name of "<path><suffix>", "<path><suffix>.1", ... without ever
/// replacing an existing entry (a folder holding a name is skipped). The name used, or empty (with
/// `error`) when nothing was moved; empty without error when `path` does not exist.
std::string MoveAside(const std::string& path, std::string_view suffix, std::string& error);

/// Makes the companion "<path>.swap" the live file again, where no live file is: the version a load
/// fell back to stays whole while the next write fills a new companion. Never replaces an entry.
/// False (with `error`) when it could not.
bool RestoreCompanion(const std::string& path, std::string& error);

/// Called before every call of this file that changes a file or a folder (open for writing, write,
/// cut, close, rename, mkdir), so a test can stop the process at each of them. None by default.
using StepHook = void (*)();
void SetStepHook(StepHook hook);

}  // namespace Korvane::Tools::KVSaveFile

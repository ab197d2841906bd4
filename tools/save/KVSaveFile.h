#pragma once
// Reading and crash-safe writing of one save file.
//
// A write never touches the live file's bytes. The new content goes into a companion file
// "<name>.swap", which is then exchanged with the live name in one atomic rename (RENAME_EXCHANGE):
// a process killed at any moment leaves the live name with its old or its new complete content.
// The swap file keeps the previous content and is overwritten in place at the next save, so no
// save truncates or unlinks a file holding data (on ext4 either one forces an early flush of the
// new blocks and costs several times the write itself). Guards against process death, not power loss:
// nothing is synced to the device.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Korvane::Tools::KVSaveFile {

/// Suffix of the companion file a save writes before swapping it in.
inline constexpr std::string_view SwapSuffix = ".swap";
/// Largest file read as a save; anything bigger is refused unread.
inline constexpr std::size_t MaxSaveSize = 16u << 20;

struct ReadResult {
  enum class Status { Missing, Read, Failed } status = Status::Missing;
  std::vector<std::uint8_t> bytes;  // when Read
  std::string error;                // when Failed
};

/// Reads a whole file. Missing (no file or no folder) creates nothing.
ReadResult Read(const std::string& path);

/// Replaces the file's content with `bytes` atomically, creating missing parent folders.
/// False with a description in `error` on failure; the file then keeps its old content.
bool Write(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);

}  // namespace Korvane::Tools::KVSaveFile

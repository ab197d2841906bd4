#pragma once
// GameOwnFile: a JSON file the game keeps beside its three save records (picture progress,
// statistics, preferences), written with the records' crash-safety: a save swaps complete content in
// atomically, and the previous version stays in the "<name>.swap" companion.
//
// Reading never fails loudly: a missing file is nothing, silently; a file that cannot be read or
// parsed (or is larger than MaxSize) is logged and the companion's previous version is tried; the
// broken file stays where it is until the next save of that name keeps it as "<name>.unreadable"
// (see KVSaveRecovery.h: the version loaded stays whole on disk through that save).

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace GameOwnFile {

/// Largest file read: the progress of a picture of half a million blocks fits (the shipped ones keep a
/// few kilobytes); a larger file would cost the JSON parser far too much memory (some 30 times its text).
inline constexpr std::size_t MaxSize = 4u << 20;

/// Full path of a game file in the records' save folder (empty when there is no data folder).
std::string PathOf(std::string_view fileName);
/// As above, into `out`, which keeps its room (for callers in frames of play).
void PathOf(std::string_view fileName, std::string& out);
/// The file's JSON object, or nothing (missing, unreadable or not an object; see above).
std::optional<nlohmann::json> Read(std::string_view fileName);
/// Replaces the file with `content` atomically. False (logged) when it cannot be written.
bool Write(std::string_view fileName, const nlohmann::json& content);
/// Replaces the file with `text` (the caller's JSON, already composed) atomically. False (logged)
/// when it cannot be written.
bool WriteText(std::string_view fileName, std::string_view text);

}  // namespace GameOwnFile

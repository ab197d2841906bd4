#pragma once
// PlayerPictures: the player's own pictures, played after the shipped ones. PNG files in the
// "Pictures" folder of the data folder, and any file named on the command line (--picture), are
// read once; a large one is reduced to at most MaxSide blocks a side, each block taking the colour
// most of its pixels have (colours are kept, never blended), and a transparent pixel is no block. A
// file that is not a readable PNG, is too large, or has no opaque pixel is refused with one line in
// the log and left out. Which of them play is the player's choice, kept in the game's own file
// "ZentrovanPictures" ({"off": ["cat", ...]}) beside the save records.

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Platform {
class Image;
}

namespace PlayerPictures {

inline constexpr int MaxSide = 64;
/// Files beyond this are refused unread (a 2048 × 2048 picture compresses far below it).
inline constexpr std::uintmax_t MaxFileBytes = 32u << 20;
inline constexpr const char* FileName = "ZentrovanPictures";
inline constexpr const char* FolderName = "Pictures";

struct Picture {
  std::string name;  // the file's name without its extension: what the title shows
  std::filesystem::path file;
  std::shared_ptr<const Platform::Image> image;  // at most MaxSide a side
};

/// Adds a file to read besides the folder's (the command line's --picture). Kept for the process.
void AddFile(const std::filesystem::path& file);
/// Forgets the added files (for tests).
void ClearFiles();
/// The data folder's "Pictures" folder (it need not exist).
std::filesystem::path Folder();
/// Reads the folder (in name order) and the added files; a name met twice is played once.
std::vector<Picture> Load();
/// One file as a picture, reduced; nullptr, with one error line naming the file and the reason, when
/// it cannot be played.
std::shared_ptr<const Platform::Image> LoadFile(const std::filesystem::path& file);
/// The picture reduced to at most `maxSide` a side (itself when it fits).
std::shared_ptr<const Platform::Image> Reduce(const std::shared_ptr<const Platform::Image>& image,
                                              int maxSide);

/// The pictures the player switched off, by name.
std::set<std::string> SwitchedOff();
/// Switches one on or off; false (logged) when the choice could not be written.
bool SetOn(const std::string& name, bool on);

}  // namespace PlayerPictures

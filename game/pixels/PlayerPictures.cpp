/*
 * Turns PNG files into block pictures and keeps the list of names the player switched off. Load
 * gathers paths from the folder and the added list, then passes them to LoadFile, which checks the
 * size, decodes, hands the image to Reduce and makes sure something visible is left. The added
 * list is the one thing held in memory between calls, shared by the whole process and not locked.
 * The off list is read from its own file at each call, and Load does not consult it, so a
 * switched-off picture is still returned.
 */
#include "game/pixels/PlayerPictures.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/device/DataFolder.h"
#include "platform/log/Log.h"
#include "platform/resources/Image.h"
#include "play/GameOwnFile.h"

namespace fs = std::filesystem;

namespace PlayerPictures {

namespace {

// Built on the first call, so it can be used during static initialisation whatever the order of
// the source files.
std::vector<fs::path>& AddedFiles() {
  static std::vector<fs::path> files;
  return files;
}

void Refuse(const fs::path& file, const std::string& why) {
  Platform::Log::Error("[Pictures] " + file.string() + ": " + why + "; not played");
}

// Compares in lower case, so "CAT.PNG" counts too. The unsigned char parameter matters: tolower is
// undefined for a negative char.
bool IsPng(const fs::path& file) {
  std::string extension = file.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".png";
}

}  // namespace

void AddFile(const fs::path& file) {
  AddedFiles().push_back(file);
}

void ClearFiles() {
  AddedFiles().clear();
}

// An empty path means the data folder is unknown, and Load then skips the folder. Without the test
// the result would be a relative "Pictures", looked up in the working directory.
fs::path Folder() {
  const std::string data = Platform::DataFolder::PersistentDataPath();
  return data.empty() ? fs::path() : fs::path(data) / FolderName;
}

std::shared_ptr<const Platform::Image> Reduce(const std::shared_ptr<const Platform::Image>& image,
                                              int maxSide) {
  // A null image passes straight through, and one that fits comes back as the same shared object,
  // not a copy. maxSide must be above zero, since the step is divided by it.
  if (!image || (image->Width() <= maxSide && image->Height() <= maxSide)) return image;
  // Square cells of `step` pixels; a cell is a block when most of its pixels are opaque, and takes
  // the colour most of its opaque pixels have, so pixel art drawn large comes back exactly.
  const int step = (std::max(image->Width(), image->Height()) + maxSide - 1) / maxSide;
  // Rounded up so the last partial cell is kept. With maxSide 64, a 100 × 50 picture gets step 163
  // / 64 = 2 and becomes 50 × 25; one 65 wide gets step 2 and 33 columns, the last a single pixel
  // wide.
  const int width = (image->Width() + step - 1) / step;
  const int height = (image->Height() + step - 1) / step;
  const auto pixels = image->Pixels32();
  // Filled with zeros, so a cell skipped below stays fully transparent.
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  std::vector<std::uint32_t> colours;
  colours.reserve(static_cast<std::size_t>(step) * static_cast<std::size_t>(step));
  for (int cy = 0; cy < height; ++cy) {
    for (int cx = 0; cx < width; ++cx) {
      colours.clear();
      int cellPixels = 0;
      // Cells at the right and bottom edges are cut off at the picture's border, and cellPixels
      // counts just the pixels inside, so a partial cell is judged by what it really holds.
      for (int y = cy * step; y < std::min((cy + 1) * step, image->Height()); ++y) {
        for (int x = cx * step; x < std::min((cx + 1) * step, image->Width()); ++x) {
          ++cellPixels;
          const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image->Width()) +
                                  static_cast<std::size_t>(x)) *
                                 4;
          if (pixels[at + 3] < 128) continue;
          // Alpha is packed in as well, so two pixels of one colour but different alpha count as
          // different colours.
          colours.push_back(static_cast<std::uint32_t>(pixels[at]) << 24 |
                            static_cast<std::uint32_t>(pixels[at + 1]) << 16 |
                            static_cast<std::uint32_t>(pixels[at + 2]) << 8 | pixels[at + 3]);
        }
      }
      // Exactly half is enough: in a 2 × 2 cell two opaque pixels make a block (4 < 4 is false),
      // one does not (2 < 4).
      if (colours.empty() || 2 * static_cast<int>(colours.size()) < cellPixels) continue;
      // Sorting puts equal colours side by side, so the longest run is the commonest colour. Only
      // a strictly longer run replaces the best, so a tie goes to the smallest packed value,
      // wherever the pixels lie in the cell.
      std::sort(colours.begin(), colours.end());
      std::uint32_t best = colours[0];
      std::size_t bestRun = 0;
      for (std::size_t i = 0; i < colours.size();) {
        std::size_t j = i;
        while (j < colours.size() && colours[j] == colours[i]) ++j;
        if (j - i > bestRun) {
          bestRun = j - i;
          best = colours[i];
        }
        i = j;
      }
      const std::size_t at =
          (static_cast<std::size_t>(cy) * static_cast<std::size_t>(width) + static_cast<std::size_t>(cx)) * 4;
      out[at] = static_cast<std::uint8_t>(best >> 24);
      out[at + 1] = static_cast<std::uint8_t>(best >> 16);
      out[at + 2] = static_cast<std::uint8_t>(best >> 8);
      out[at + 3] = static_cast<std::uint8_t>(best);
    }
  }
  return std::make_shared<Platform::Image>(image->GetName(), width, height, std::move(out));
}

std::shared_ptr<const Platform::Image> LoadFile(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    Refuse(file, "not a file that can be read");
    return nullptr;
  }
  const std::uintmax_t size = fs::file_size(file, ec);
  if (ec || size > MaxFileBytes) {
    Refuse(file,
           ec ? "its size cannot be read" : "larger than " + std::to_string(MaxFileBytes >> 20) + " MB");
    return nullptr;
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that failed to open has its fail bit set without the end-of-file bit, and is caught
  // here.
  if (!in.good() && !in.eof()) {
    Refuse(file, "it cannot be read");
    return nullptr;
  }
  // The decoder refuses what is not a PNG it can read, or is too large a side, with a line of its own.
  std::shared_ptr<const Platform::Image> image = Platform::Image::DecodePng(file.string(), bytes);
  if (!image) return nullptr;
  // Reduced before the opacity test, because opaque pixels scattered too thinly can all vanish in
  // the reduction and leave no block to play.
  image = Reduce(image, MaxSide);
  const auto pixels = image->Pixels32();
  bool opaque = false;
  // Starts at 3 to read the alpha byte of each four-byte pixel, and stops at the first that is not
  // zero.
  for (std::size_t i = 3; i < pixels.size() && !opaque; i += 4) opaque = pixels[i] != 0;
  if (!opaque) {
    Refuse(file, "it has no opaque pixel");
    return nullptr;
  }
  return image;
}

std::vector<Picture> Load() {
  std::vector<fs::path> files;
  std::error_code ec;
  const fs::path folder = Folder();
  if (!folder.empty() && fs::is_directory(folder, ec)) {
    for (const auto& entry : fs::directory_iterator(folder, ec))
      if (IsPng(entry.path())) files.push_back(entry.path());
    // A directory is listed in no particular order; sorting keeps the play order the same from run
    // to run. The added files follow in the order they were given.
    std::sort(files.begin(), files.end());
  }
  files.insert(files.end(), AddedFiles().begin(), AddedFiles().end());
  std::vector<Picture> pictures;
  for (const fs::path& file : files) {
    std::string name = file.stem().string();
    if (name.empty()) continue;
    // Checked against the pictures loaded so far, so a folder picture wins over an added file of
    // the same name, while a refused file leaves its name free for a later one.
    if (std::any_of(pictures.begin(), pictures.end(), [&](const Picture& p) { return p.name == name; })) {
      Platform::Log::Warning("[Pictures] " + file.string() + ": another picture is named '" + name +
                             "'; played once");
      continue;
    }
    if (auto image = LoadFile(file)) pictures.push_back({std::move(name), file, std::move(image)});
  }
  return pictures;
}

// A missing file, or one whose "off" is not an array, gives an empty set, which leaves every
// picture on. Entries that are not strings are passed over.
std::set<std::string> SwitchedOff() {
  std::set<std::string> off;
  const std::optional<nlohmann::json> json = GameOwnFile::Read(FileName);
  if (!json) return off;
  if (const auto it = json->find("off"); it != json->end() && it->is_array()) {
    for (const auto& name : *it)
      if (name.is_string()) off.insert(name.get<std::string>());
  }
  return off;
}

// Reads the stored set, changes one name and writes the set back; repeating a choice changes
// nothing. The object written holds "off" alone, so any further key for this file has to be
// carried over here.
bool SetOn(const std::string& name, bool on) {
  std::set<std::string> off = SwitchedOff();
  if (on) {
    off.erase(name);
  } else {
    off.insert(name);
  }
  return GameOwnFile::Write(FileName, nlohmann::json{{"off", off}});
}

}  // namespace PlayerPictures

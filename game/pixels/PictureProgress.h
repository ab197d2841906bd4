#pragma once
// PictureProgress: which blocks of the picture in play are broken and the hit points of the others,
// kept in a file of the game's own ("ZentrovanPictureProgress") beside the three save records, so a
// restart resumes the picture where it was instead of rebuilding it whole.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct PictureProgress {
  static constexpr std::string_view FileName = "ZentrovanPictureProgress";

  /// The ArtLevel the picture was built for, and the picture's name.
  std::int32_t artLevel = 0;
  std::string picture;
  /// Hit points left per block, in the order the picture builds its blocks (rows from the bottom,
  /// opaque pixels left to right); 0 is a broken block.
  std::vector<std::int32_t> hitPoints;

  /// Blocks broken (hit points 0).
  int Broken() const;
  /// True when this progress belongs to that picture, built for that art level, with that many
  /// blocks, and still has a block to break (a finished picture is not resumed).
  bool Resumes(std::int32_t level, std::string_view name, std::size_t blocks) const;

  /// Holds every block's hit points at `most` at the highest; how many were above it.
  std::size_t HoldHitPointsAt(std::int32_t most);

  /// Where the hit points stand in the file's text: block i's field is `fieldWidth` bytes at
  /// firstField + i × fieldWidth.
  struct TextLayout {
    std::size_t firstField = 0;
    std::size_t fieldWidth = 0;
  };

  nlohmann::json ToJson() const;
  /// Replaces `out` with the file's text, the JSON of ToJson() laid out to be changed in place: the
  /// hit points right-aligned in fields of one width (a power of two, wide enough for the largest
  /// now), the first at a multiple of it, so no field crosses a 4 KiB page of the file. Written
  /// without building a JSON tree; `out` keeps its room between saves.
  TextLayout WriteText(std::string& out) const;
  /// Block i's field as WriteText lays it out, into `field` (layout.fieldWidth bytes); false when its
  /// hit points no longer fit the width.
  bool WriteField(std::size_t i, const TextLayout& layout, char* field) const;
  /// Nothing (the reason in `error`) when a field is missing, ill-typed or negative.
  static std::optional<PictureProgress> FromJson(const nlohmann::json& json, std::string& error);

  /// The stored progress; nothing when the file is missing or unreadable (logged).
  static std::optional<PictureProgress> Load();
  /// Writes the file atomically; false (logged) when it cannot.
  bool Save() const;

 private:
  // The picture's name as a JSON string, kept for the name it was made from: it only changes with
  // the picture.
  mutable std::string _quotedName;
  mutable std::string _quotedFrom;
  mutable bool _quoted = false;
};

/*
 * Converts a picture's hit points to and from JSON and decides whether stored progress fits a
 * given picture. Reading goes through a parsed tree that FromJson checks field by field, rejecting
 * the whole record on the first bad value. Writing skips the tree: WriteText chooses one field
 * width for all blocks, and WriteField formats a single block to that width, so an entry can be
 * replaced later without moving its neighbours. The padding is ordinary JSON whitespace, so the
 * reader needs no special handling.
 */
#include "game/pixels/PictureProgress.h"

#include <algorithm>
#include <charconv>

#include "platform/log/Log.h"
#include "play/GameOwnFile.h"

int PictureProgress::Broken() const {
  return static_cast<int>(std::count(hitPoints.begin(), hitPoints.end(), 0));
}

bool PictureProgress::Resumes(std::int32_t level, std::string_view name, std::size_t blocks) const {
  // The last test also turns down a picture of no blocks, since 0 < 0 is false.
  return artLevel == level && picture == name && hitPoints.size() == blocks &&
         static_cast<std::size_t>(Broken()) < blocks;
}

// Broken blocks stay at 0 for any limit of 0 or more; a limit of 0 would break the rest.
std::size_t PictureProgress::HoldHitPointsAt(std::int32_t most) {
  std::size_t held = 0;
  for (std::int32_t& hp : hitPoints) {
    if (hp > most) {
      hp = most;
      ++held;
    }
  }
  return held;
}

nlohmann::json PictureProgress::ToJson() const {
  return {{"artLevel", artLevel}, {"picture", picture}, {"hitPoints", hitPoints}};
}

std::optional<PictureProgress> PictureProgress::FromJson(const nlohmann::json& json, std::string& error) {
  PictureProgress progress;
  const auto level = json.find("artLevel");
  const auto picture = json.find("picture");
  const auto points = json.find("hitPoints");
  // The tests run left to right, so each iterator is compared with end() before it is
  // dereferenced.
  if (level == json.end() || !level->is_number_integer() || picture == json.end() || !picture->is_string() ||
      points == json.end() || !points->is_array()) {
    error = "needs artLevel (integer), picture (text) and hitPoints (list)";
    return std::nullopt;
  }
  // Read as 64 bits first, so 3000000000 is refused instead of being narrowed to some other level.
  const auto levelValue = level->get<std::int64_t>();
  if (levelValue < INT32_MIN || levelValue > INT32_MAX) {
    error = "artLevel out of range";
    return std::nullopt;
  }
  progress.artLevel = static_cast<std::int32_t>(levelValue);
  progress.picture = picture->get<std::string>();
  progress.hitPoints.reserve(points->size());
  for (const nlohmann::json& hp : *points) {
    if (!hp.is_number_integer() || hp.get<std::int64_t>() < 0 || hp.get<std::int64_t>() > INT32_MAX) {
      error = "hitPoints holds something other than hit points";
      return std::nullopt;
    }
    progress.hitPoints.push_back(static_cast<std::int32_t>(hp.get<std::int64_t>()));
  }
  return progress;
}

std::optional<PictureProgress> PictureProgress::Load() {
  std::optional<nlohmann::json> json = GameOwnFile::Read(FileName);
  // No file content means no progress, without a warning from here; the one below is for JSON of
  // the wrong shape.
  if (!json) return std::nullopt;
  std::string error;
  std::optional<PictureProgress> progress = FromJson(*json, error);
  if (!progress) {
    Platform::Log::Warning("[PictureProgress] " + GameOwnFile::PathOf(FileName) +
                           " is not picture progress (" + error + "); the picture starts whole");
  }
  return progress;
}

namespace {

void AppendNumber(std::string& out, std::int32_t value) {
  // The longest 32-bit value, -2147483648, takes 11 characters, so the conversion cannot run out
  // of room.
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

// Zero counts as one digit, and so would any negative value, which is why FormatField turns
// negatives away first.
int Digits(std::int32_t value) {
  int digits = 1;
  for (; value >= 10; value /= 10) ++digits;
  return digits;
}

// Right-aligned digits, then the separator: a comma, or a space after the last block.
bool FormatField(std::int32_t value, bool last, std::size_t width, char* field) {
  if (value < 0) return false;
  // The extra byte is the separator: width 4 holds 999 but not 1000.
  if (static_cast<std::size_t>(Digits(value)) + 1 > width) return false;
  std::fill(field, field + width, ' ');
  field[width - 1] = last ? ' ' : ',';
  std::size_t at = width - 1;
  // Fills from the right, testing at the end so that 0 still gets its digit. 42 in width 4 becomes
  // a space, 4, 2 and a comma.
  do {
    field[--at] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  return true;
}

}  // namespace

PictureProgress::TextLayout PictureProgress::WriteText(std::string& out) const {
  // _quoted tells a name never quoted from an empty name that was.
  if (!_quoted || _quotedFrom != picture) {
    // A name that is not UTF-8 is written with replacement characters rather than failing the save.
    _quotedName = nlohmann::json(picture).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    _quotedFrom = picture;
    _quoted = true;
  }
  std::int32_t largest = 0;
  for (std::int32_t hp : hitPoints) largest = std::max(largest, hp);
  TextLayout layout;
  // Doubles until digits and separator fit: 120 needs 4 bytes and gets 4, 1000 needs 5 and gets 8.
  // The largest 32-bit value needs 11 and gets 16.
  layout.fieldWidth = 2;
  while (layout.fieldWidth < static_cast<std::size_t>(Digits(largest)) + 1) layout.fieldWidth *= 2;
  // The keys in the order a JSON object dumps them (sorted); blanks before the first field align it.
  out.assign("{\"artLevel\":");
  AppendNumber(out, artLevel);
  out.append(",\"hitPoints\":[");
  // Rounds the length up to a multiple of the width: with a one-digit artLevel the text is 27
  // bytes, so width 4 adds one blank and the fields start at 28.
  out.resize((out.size() + layout.fieldWidth - 1) / layout.fieldWidth * layout.fieldWidth, ' ');
  layout.firstField = out.size();
  // Sized in full before the loop, so the pointers taken from out.data() stay valid while the
  // fields are filled.
  out.resize(layout.firstField + hitPoints.size() * layout.fieldWidth);
  for (std::size_t i = 0; i < hitPoints.size(); ++i)
    WriteField(i, layout, out.data() + layout.firstField + i * layout.fieldWidth);
  out.append("],\"picture\":");
  out.append(_quotedName);
  out.push_back('}');
  return layout;
}

// The last block ends in a space because JSON allows no trailing comma; i must be below
// hitPoints.size().
bool PictureProgress::WriteField(std::size_t i, const TextLayout& layout, char* field) const {
  return FormatField(hitPoints[i], i + 1 == hitPoints.size(), layout.fieldWidth, field);
}

bool PictureProgress::Save() const {
  std::string text;
  WriteText(text);
  return GameOwnFile::WriteText(FileName, text);
}

/*
 * Holds one process-wide table of layer names and collision masks, and fills it from JSON
 * settings. Lookups and setters go through Table(), and layer numbers are range-checked before
 * they index it. Both loading calls parse first and touch the table only once they have a JSON
 * object; ApplySettings then stores names before it reads the ignored pairs, because pairs may use
 * those names. Changes to the matrix raise the version, while name changes do not.
 */
#include "platform/physics/Layers.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/log/Log.h"

namespace Platform {

namespace {

struct LayerTable {
  std::array<std::string, Layers::Count> names;
  std::array<std::uint32_t, Layers::Count> matrix;
  std::uint64_t version = 1;

  LayerTable() { Reset(); }
  void Reset() {
    for (auto& n : names) n.clear();
    names[Layers::DefaultLayer] = "Default";
    names[Layers::GroundLayer] = "Ground";
    matrix.fill(Layers::AllMask);
    // Counts up rather than restarting, so a world that compares versions notices a reset even if
    // it comes right after other changes.
    ++version;
  }
};

LayerTable& Table() {
  // Built on first call, so code that runs during static initialisation also finds the defaults in
  // place.
  static LayerTable table;
  return table;
}

bool Valid(int layer) {
  return layer >= 0 && layer < Layers::Count;
}

}  // namespace

const std::string& Layers::Name(int layer) {
  // The function returns a reference, so the empty result needs an object that outlives the call.
  static const std::string empty;
  return Valid(layer) ? Table().names[static_cast<std::size_t>(layer)] : empty;
}

int Layers::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so without this test an empty name would match the first of
  // them, layer 2 in the default table.
  if (name.empty()) return -1;
  const auto& names = Table().names;
  for (int i = 0; i < Count; ++i) {
    if (names[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

std::uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
  std::uint32_t mask = 0;
  // An unknown name gives -1, and Bit(-1) is 0, so it adds nothing to the mask.
  for (std::string_view n : names) mask |= Bit(NameToLayer(n));
  return mask;
}

void Layers::SetName(int layer, std::string name) {
  if (!Valid(layer)) {
    Log::Error("Layers.SetName: layer " + std::to_string(layer) + " is outside 0..31");
    return;
  }
  Table().names[static_cast<std::size_t>(layer)] = std::move(name);
}

bool Layers::Collides(int a, int b) {
  return Valid(a) && Valid(b) && (Table().matrix[a] & Bit(b)) != 0;
}

void Layers::SetCollides(int a, int b, bool collides) {
  if (!Valid(a) || !Valid(b)) {
    Log::Error("Layers.SetCollides: layers " + std::to_string(a) + " and " + std::to_string(b) +
               " must both be within 0..31");
    return;
  }
  auto& m = Table().matrix;
  // Both directions are written together, so checking one is enough. Leaving early keeps the
  // version still when nothing changes, which spares worlds a needless refresh.
  if (Collides(a, b) == collides) return;
  if (collides) {
    // Row a gets bit b and row b gets bit a, which keeps the matrix symmetric. For layers 3 and 5,
    // row 3 gains bit 5 and row 5 gains bit 3; with a equal to b both lines set the same bit.
    m[a] |= Bit(b);
    m[b] |= Bit(a);
  } else {
    m[a] &= ~Bit(b);
    m[b] &= ~Bit(a);
  }
  ++Table().version;
}

std::uint32_t Layers::CollisionMask(int layer) {
  return Valid(layer) ? Table().matrix[layer] : 0u;
}

std::uint64_t Layers::MatrixVersion() {
  return Table().version;
}

std::array<std::string, Layers::Count> Layers::Names() {
  return Table().names;
}

std::optional<std::array<std::string, Layers::Count>> Layers::NamesInFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // The last argument turns exceptions off: malformed text comes back as a discarded value, tested
  // next.
  nlohmann::json settings = nlohmann::json::parse(in, nullptr, false);
  if (settings.is_discarded() || !settings.is_object()) return std::nullopt;
  // A local table that starts from the defaults; the shared one is neither read nor changed.
  LayerTable table;
  if (auto names = settings.find("names"); names != settings.end() && names->is_object()) {
    for (const auto& [key, value] : names->items()) {
      // The same keys ApplySettings takes: "0".."31".
      if (key.empty() || key.size() > 2 ||
          !std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
          !value.is_string())
        continue;
      // One or two digits are certain here, so stoi cannot throw; 32 to 99 still get through and
      // are dropped by Valid.
      const int layer = std::stoi(key);
      if (Valid(layer)) table.names[static_cast<std::size_t>(layer)] = value.get<std::string>();
    }
  }
  return table.names;
}

void Layers::ResetToDefaults() {
  Table().Reset();
}

namespace {
// Applies a parsed settings object entry by entry; each bad entry is logged and skipped.
void ApplySettings(const nlohmann::json& settings, const std::string& where);

nlohmann::json ParseSettings(std::string_view jsonText, const std::string& where) {
  nlohmann::json settings = nlohmann::json::parse(jsonText, nullptr, false);
  if (settings.is_discarded() || !settings.is_object()) {
    Log::Error(where + "not a JSON object; the layer table is unchanged");
    // A null value marks failure. It cannot be mistaken for a result, since only objects are
    // returned below.
    return nlohmann::json();
  }
  return settings;
}
}  // namespace

bool Layers::LoadSettings(std::string_view jsonText, std::string_view fileName) {
  const std::string where = "Layers: " + std::string(fileName) + ": ";
  nlohmann::json settings = ParseSettings(jsonText, where);
  if (settings.is_null()) return false;
  // No reset comes first, so the entries are laid over the current table: names and ignored pairs
  // from earlier settings stay unless overwritten.
  ApplySettings(settings, where);
  return true;
}

bool Layers::ApplySettingsFile(const std::filesystem::path& path, std::string_view label) {
  const std::string where = "Layers: " + std::string(label) + ": ";
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error(where + "cannot be read (" + path.string() + "); the layer table is unchanged");
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  nlohmann::json settings = ParseSettings(text.str(), where);
  if (settings.is_null()) return false;
  // Resets only after the text has parsed, so a bad file leaves the old table whole. Without the
  // reset, pairs ignored by the previous settings would stay ignored.
  ResetToDefaults();
  ApplySettings(settings, where);
  return true;
}

namespace {
void ApplySettings(const nlohmann::json& settings, const std::string& where) {
  constexpr int Count = Layers::Count;
  // Turns a key into a layer number, or -1 if it is not one: "8" and "08" give 8, while "32", "-1"
  // and "" give -1.
  auto number = [](const std::string& text) {
    if (text.empty() || text.size() > 2 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return -1;
    }
    int value = std::stoi(text);
    return value < Count ? value : -1;
  };
  for (const auto& [key, value] : settings.items()) {
    if (key != "names" && key != "ignore") Log::Error(where + key + ": unknown key (expected names, ignore)");
  }
  // Names go first so that the pairs below can refer to layers named in the same settings.
  if (auto names = settings.find("names"); names != settings.end()) {
    if (!names->is_object()) {
      Log::Error(where + "names: expected an object of layer numbers to names");
    } else {
      for (const auto& [key, value] : names->items()) {
        int layer = number(key);
        if (layer < 0 || !value.is_string()) {
          Log::Error(where + "names." + key + ": expected a layer number 0..31 with a name");
          continue;
        }
        Table().names[static_cast<std::size_t>(layer)] = value.get<std::string>();
      }
    }
  }
  if (auto ignore = settings.find("ignore"); ignore != settings.end()) {
    if (!ignore->is_array()) {
      Log::Error(where + "ignore: expected a list of layer pairs");
    } else {
      for (std::size_t i = 0; i < ignore->size(); ++i) {
        const auto& pair = (*ignore)[i];
        int layers[2] = {-1, -1};
        // The shape of the entry is tested in the loop condition, so anything but a two-element
        // array skips the loop and keeps both numbers at -1, which is reported below.
        for (std::size_t k = 0; pair.is_array() && pair.size() == 2 && k < 2; ++k) {
          if (pair[k].is_number_integer()) {
            int n = pair[k].get<int>();
            layers[k] = n >= 0 && n < Count ? n : -1;
          } else if (pair[k].is_string()) {
            layers[k] = Layers::NameToLayer(pair[k].get<std::string>());
          }
        }
        if (layers[0] < 0 || layers[1] < 0) {
          Log::Error(where + "ignore[" + std::to_string(i) + "]: expected two layer names or numbers 0..31");
          continue;
        }
        // Settings can only switch pairs off; SetCollides clears both directions and raises the
        // version.
        Layers::SetCollides(layers[0], layers[1], false);
      }
    }
  }
}
}  // namespace

}  // namespace Platform

#include "platform/physics/Layers.h"

#include <array>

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
    ++version;
  }
};

LayerTable& Table() {
  static LayerTable table;
  return table;
}

bool Valid(int layer) {
  return layer >= 0 && layer < Layers::Count;
}

}  // namespace

const std::string& Layers::Name(int layer) {
  static const std::string empty;
  return Valid(layer) ? Table().names[static_cast<std::size_t>(layer)] : empty;
}

int Layers::NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  const auto& names = Table().names;
  for (int i = 0; i < Count; ++i) {
    if (names[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

std::uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
  std::uint32_t mask = 0;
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
  if (Collides(a, b) == collides) return;
  if (collides) {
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

void Layers::ResetToDefaults() {
  Table().Reset();
}

}  // namespace Platform

#pragma once
// KitTrace: records what the kit's characters do, for a trace viewer: every AI state as a slice of
// game time, each transition with the decision that fired it, weapon state changes, damage taken
// and deaths, each on the timeline of its object. Write() saves it in the Chrome trace-event JSON
// format (Perfetto, chrome://tracing and other viewers open it).
//
//   KitTrace trace;                // listens from now on
//   ... run frames ...
//   trace.Write("arena.trace.json");
//
// Main thread only, like the event bus it listens to.

#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "core/events/KVDamageTakenEvent.h"
#include "core/events/KVEventListener.h"
#include "core/state/KVStateChangeEvent.h"
#include "engine/weapons/Weapon.h"
#include "tools/ai/AIStateChangeEvent.h"

namespace Korvane::Engine {

class KitTrace final : public Tools::KVEventListener<Tools::AIStateChangeEvent>,
                       public Tools::KVEventListener<Tools::KVStateChangeEvent<Weapon::WeaponStates>>,
                       public Tools::KVEventListener<KVDamageTakenEvent> {
 public:
  KitTrace();
  ~KitTrace() override;
  KitTrace(const KitTrace&) = delete;
  KitTrace& operator=(const KitTrace&) = delete;

  void OnKVEvent(Tools::AIStateChangeEvent e) override;
  void OnKVEvent(Tools::KVStateChangeEvent<Weapon::WeaponStates> e) override;
  void OnKVEvent(KVDamageTakenEvent e) override;

  /// The trace so far: {"traceEvents": [...]}, the AI states still current closed at the present.
  nlohmann::json ToJson() const;
  /// Writes ToJson() to file; false (with an error logged) when it cannot be written.
  bool Write(const std::filesystem::path& file) const;
  /// Events recorded so far (metadata not counted).
  std::size_t EventCount() const { return _events.size(); }

 private:
  // The timeline of an object: its identity number, named once.
  std::int64_t Track(const Platform::SceneObject* object);
  void Add(nlohmann::json event);
  static std::int64_t Now();

  struct OpenState {
    std::string name;
    std::int64_t start = 0;
    nlohmann::json args;
  };
  nlohmann::json _events = nlohmann::json::array();
  std::map<std::int64_t, std::string> _tracks;    // identity number -> object name
  std::map<std::int64_t, OpenState> _openStates;  // by track
  std::int64_t _lastTimestamp = 0;
};

}  // namespace Korvane::Engine

/*
 * Turns AI, weapon and damage events from the bus into a list of JSON trace events held in memory,
 * and serialises that list on request. Each handler drops an event whose object is gone, gets a
 * track number from Track and appends through Add. An AI state needs two events to become a slice:
 * one opens an entry in _openStates, and the next for the same object closes it with a duration.
 * ToJson adds the track names and the still open states to its own copy, so it can be called in
 * mid-run and recording goes on unchanged.
 */
#include "engine/debug/KitTrace.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/characters/Character.h"
#include "platform/log/Log.h"
#include "platform/scene/ComponentTypes.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"
#include "tools/ai/AIBrain.h"
#include "tools/ai/AIDecision.h"

namespace Korvane::Engine {

namespace {

// The name of an enum value as files write it.
template <class E>
std::string NameOf(E value) {
  // A value that the enum's table does not list is written as its number, so an unlisted 7 becomes
  // "7".
  for (const auto& e : EnumEntries(value))
    if (e.value == static_cast<int>(value)) return e.name;
  return std::to_string(static_cast<int>(value));
}

// A decision as a trace names it: its label when it has one, else its type and object.
std::string DecisionName(const Tools::AIDecision& decision) {
  // The type name comes first, or "decision" when the type has no registered name; a label follows
  // in quotes, as in "decision 'flee'".
  const std::string* type = Platform::ComponentTypes::FindName(decision.GetTypeId());
  std::string name = type != nullptr ? *type : std::string("decision");
  if (!decision.Label.empty()) name += " '" + decision.Label + "'";
  return name;
}

}  // namespace

KitTrace::KitTrace() {
  Tools::KVEventManager::AddListener<Tools::AIStateChangeEvent>(this);
  Tools::KVEventManager::AddListener<Tools::KVStateChangeEvent<Weapon::WeaponStates>>(this);
  Tools::KVEventManager::AddListener<KVDamageTakenEvent>(this);
}

// The bus was given this object's address, so each listener added in the constructor has to be
// removed here before the object goes away.
KitTrace::~KitTrace() {
  Tools::KVEventManager::RemoveListener<Tools::AIStateChangeEvent>(this);
  Tools::KVEventManager::RemoveListener<Tools::KVStateChangeEvent<Weapon::WeaponStates>>(this);
  Tools::KVEventManager::RemoveListener<KVDamageTakenEvent>(this);
}

// Rounded to the nearest whole number: 1.5 s of game time gives 1500000.
std::int64_t KitTrace::Now() {
  // Game time in microseconds, the unit of trace timestamps.
  return static_cast<std::int64_t>(std::llround(Platform::Time::GameTime() * 1e6));
}

// The name is taken the first time an object is seen, so a later rename does not show in the
// trace. A null object maps to track 0 and gets no name.
std::int64_t KitTrace::Track(const Platform::SceneObject* object) {
  if (object == nullptr) return 0;
  const std::int64_t id = object->GetId();
  if (_tracks.find(id) == _tracks.end()) _tracks[id] = object->GetName();
  return id;
}

// The event must already hold an integer "ts", or get() throws. The highest one is remembered so
// that ToJson can close open states even after the clock has been reset.
void KitTrace::Add(nlohmann::json event) {
  event["pid"] = 1;
  _lastTimestamp = std::max(_lastTimestamp, event["ts"].get<std::int64_t>());
  _events.push_back(std::move(event));
}

void KitTrace::OnKVEvent(Tools::AIStateChangeEvent e) {
  const Tools::AIBrain* brain = e.Brain.Get();
  if (brain == nullptr) return;
  const std::int64_t track = Track(&brain->GetSceneObject());
  const std::int64_t now = Now();
  // The state left becomes one slice of the timeline.
  if (auto it = _openStates.find(track); it != _openStates.end()) {
    // A state entered at 2000000 and left at 3500000 gets a "dur" of 1500000. The slice is
    // appended when it ends but stamped with its start, so _events is not in time order.
    Add({{"name", it->second.name},
         {"cat", "ai.state"},
         {"ph", "X"},
         {"ts", it->second.start},
         {"dur", now - it->second.start},
         {"tid", track},
         {"args", it->second.args}});
    _openStates.erase(it);
  }
  nlohmann::json args = {{"from", e.PreviousState}, {"to", e.NewState}};
  if (const Tools::AIDecision* decision = e.Decision.Get()) {
    args["decision"] = DecisionName(*decision);
    args["answer"] = e.Answer;
  }
  Add({{"name", (e.PreviousState.empty() ? std::string("(start)") : e.PreviousState) + " -> " + e.NewState},
       {"cat", "ai.transition"},
       {"ph", "i"},
       {"s", "t"},
       {"ts", now},
       {"tid", track},
       {"args", args}});
  // The transition's args are kept with the state, so its slice later shows the decision that led
  // into it. An empty new state opens nothing and leaves a gap on the timeline.
  if (!e.NewState.empty()) _openStates[track] = {e.NewState, now, args};
}

void KitTrace::OnKVEvent(Tools::KVStateChangeEvent<Weapon::WeaponStates> e) {
  const Platform::SceneObject* weapon = e.Target.Get();
  if (weapon == nullptr) return;
  // On the holder's timeline, beside its AI states.
  const Character* owner = weapon->GetComponentInParent<Character>(true);
  // A weapon with no Character above it gets a timeline of its own.
  const std::int64_t track = Track(owner != nullptr ? &owner->GetSceneObject() : weapon);
  Add({{"name", NameOf(e.NewState)},
       {"cat", "weapon.state"},
       {"ph", "i"},
       {"s", "t"},
       {"ts", Now()},
       {"tid", track},
       {"args",
        {{"weapon", weapon->GetName()}, {"from", NameOf(e.PreviousState)}, {"to", NameOf(e.NewState)}}}});
}

void KitTrace::OnKVEvent(KVDamageTakenEvent e) {
  const Platform::SceneObject* hurt = e.AffectedGameObject.Get();
  if (hurt == nullptr) return;
  const std::int64_t track = Track(hurt);
  const Platform::SceneObject* by = e.Instigator.Get();
  nlohmann::json args = {{"damage", e.DamageCaused},
                         {"health", e.CurrentHealth},
                         {"previousHealth", e.PreviousHealth},
                         {"by", by != nullptr ? by->GetName() : std::string()}};
  const std::int64_t now = Now();
  Add({{"name", "damage"},
       {"cat", "health"},
       {"ph", "i"},
       {"s", "t"},
       {"ts", now},
       {"tid", track},
       {"args", args}});
  // Only the hit that takes health from above 0 to 0 or below counts as a death; a further hit on
  // a body already at 0 records damage alone.
  if (e.CurrentHealth <= 0.0f && e.PreviousHealth > 0.0f)
    Add({{"name", "death"},
         {"cat", "health"},
         {"ph", "i"},
         {"s", "t"},
         {"ts", now},
         {"tid", track},
         {"args", args}});
}

nlohmann::json KitTrace::ToJson() const {
  nlohmann::json events = nlohmann::json::array();
  events.push_back(
      {{"name", "process_name"}, {"ph", "M"}, {"pid", 1}, {"args", {{"name", "zentrovan kit"}}}});
  for (const auto& [id, name] : _tracks)
    events.push_back(
        {{"name", "thread_name"}, {"ph", "M"}, {"pid", 1}, {"tid", id}, {"args", {{"name", name}}}});
  for (const auto& e : _events) events.push_back(e);
  // Once the run is over the clock may have gone back to 0: states end no earlier than the last event.
  const std::int64_t now = std::max(Now(), _lastTimestamp);
  // These events bypass Add, so "pid" is set here. The duration cannot be negative, because the
  // transition that opened the state also went through Add: opened at 5000000 with a last event at
  // 8000000 and the clock back at 0, it lasts 3000000.
  for (const auto& [track, open] : _openStates) {
    events.push_back({{"name", open.name},
                      {"cat", "ai.state"},
                      {"ph", "X"},
                      {"ts", open.start},
                      {"dur", now - open.start},
                      {"pid", 1},
                      {"tid", track},
                      {"args", open.args}});
  }
  return {{"traceEvents", std::move(events)}, {"displayTimeUnit", "ms"}};
}

bool KitTrace::Write(const std::filesystem::path& file) const {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << ToJson().dump() << '\n';
  // Closing flushes the buffer, so a failure in the last bytes, such as a full disk, is seen by
  // the test below.
  out.close();
  if (!out) {
    Platform::Log::Error("[KitTrace] The trace could not be written to " + file.string());
    return false;
  }
  return true;
}

}  // namespace Korvane::Engine

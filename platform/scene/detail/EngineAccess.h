#pragma once
// Internal: the parts of the engine's frame-loop state that components and scene objects keep up
// to date as they change (run flags, start queue, delayed calls, frame order). Only platform/scene
// includes this; everything else goes through Engine's public calls.

#include <cstdint>
#include <string_view>

namespace Platform {
class Component;
class Engine;
class Scene;
class SceneObject;
}  // namespace Platform

namespace Platform::detail {

class RoutineScheduler;

struct EngineAccess {
  static RoutineScheduler& Routines(Engine& engine);
  /// A component joined an object in a scene: the frame order takes it in.
  static void NoteComponentAdded(Engine& engine, Component& component);
  /// Mirrors a component's "live and started" into the array the frame phases read.
  static void SetRunnable(Engine& engine, std::uint32_t slot, bool runnable);
  static void AcquireRunSlot(Engine& engine, Component& component);
  static void QueueStart(Engine& engine, Component& component);
  /// OnCreate, then OnEnable when active: how a component added to a live object comes to life.
  static void ActivateNewComponent(Engine& engine, Component& component);
  /// Moves an object's whole tree into another scene (reparenting across scenes).
  static void MoveToScene(Engine& engine, SceneObject& root, Scene& target);
  static void ScheduleInvoke(Engine& engine, Component& owner, std::string_view name, float delay,
                             float repeat);
  static void CancelInvokes(Engine& engine, Component& owner, std::string_view name, bool all);
  static bool HasInvoke(const Engine& engine, const Component& owner, std::string_view name, bool all);
};

}  // namespace Platform::detail

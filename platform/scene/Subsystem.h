#pragma once
// Subsystem: a service the engine calls at fixed points of every frame, so physics, input, audio
// and rendering plug in without the core knowing them. Subsystems run in the order they were added;
// they outlive every scene object (components may reach them from OnDisable and OnDestroy).

namespace Platform {

class Engine;

class Subsystem {
 public:
  virtual ~Subsystem() = default;

  /// Once, when added to the engine.
  virtual void OnAttach(Engine& engine) {}
  /// Frame step 1: read devices and deliver input events.
  virtual void OnFrameBegin() {}
  /// Frame step 3, once per physics step after the components' OnPhysicsStep: step the world by
  /// Time::FixedStep() and report contacts and triggers (see HookDispatch).
  virtual void OnFixedStep() {}
  /// Frame step 7, after the components' OnLateFrame: work that follows the frame's per-frame work
  /// (tweens, feedback effects), so the frame's render sees its result.
  virtual void OnLateFrame() {}
  /// Frame step 9: draw, present, play.
  virtual void OnRender() {}
  /// Once, when the engine is destroyed, after every scene object is gone.
  virtual void OnDetach() {}
};

}  // namespace Platform

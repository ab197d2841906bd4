#pragma once
// Internal: where routines' coroutine frames live. A finished routine's frame is kept by size and
// handed to the next routine of that size, so a game that starts routines every frame (hit flickers,
// invincibility timers) allocates nothing once it has warmed up. Per thread, like the engine.

#include <cstddef>

namespace Platform::detail {

/// Room for a coroutine frame of `size` bytes: a kept frame of its size class when there is one.
void* AllocateRoutineFrame(std::size_t size);
/// Keeps a frame from AllocateRoutineFrame(size) for the next routine of its size class.
void FreeRoutineFrame(void* frame, std::size_t size) noexcept;

}  // namespace Platform::detail

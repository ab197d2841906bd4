#pragma once
// FieldPress: whether the pointer press that is starting the "Tap" action landed on the play field.
// A press on a button, a panel or any other part of the user interface belongs to it; only a press
// on the field boosts the balls (and counts as the first tap the hint asks for).

namespace Platform {
class Engine;
}

namespace FieldPress {

/// True when the latest pointer press lies on no user-interface graphic that catches pointer events
/// (true too without an input or user-interface system: then there is nothing else it could be).
/// The engine is the asking component's own (GetEngine()).
bool IsOnField(Platform::Engine& engine);

}  // namespace FieldPress

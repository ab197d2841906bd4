#pragma once
// The runner of a scene that names no game (the demo): the shared layers' component types alone,
// and headless play that runs its frames with progress lines of its objects; no player to add.

namespace Play {

class GameRunner;

const GameRunner& SceneRunner();

}  // namespace Play

#pragma once
// Registers the ball game's component and data-asset types under their file names, and connects
// the engine layer to the game's save records.

namespace Platform {
class ComponentRegistry;
}

/// Adds every game component ("Ball", "BallsManager", "PixelBlock", ...) and the "UpgradesInfo"
/// data asset, and installs the game data manager as the engine layer's GameDataAccess.
void RegisterGameComponents(Platform::ComponentRegistry& registry);

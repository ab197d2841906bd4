#pragma once
// The per-user folder for data that must last between runs of the game.

#include <string>

namespace Platform::DataFolder {

/// $ZENTROVAN_DATA_DIR when set and not empty, else SDL's per-user preference folder for
/// "Korvane"/"Zentrovan". No trailing separator. Empty (and an error logged) if neither is available.
/// Looked up on every call, so a changed environment takes effect at once.
std::string PersistentDataPath();

}  // namespace Platform::DataFolder

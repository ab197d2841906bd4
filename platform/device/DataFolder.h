#pragma once
// The per-user folder for data that must last between runs of the game.

#include <string>

namespace Platform::DataFolder {

/// $ZENTROVAN_DATA_DIR when set and not empty, else the per-user data folder ($XDG_DATA_HOME, else
/// ~/.local/share) + "/Korvane/Zentrovan", made when missing. No trailing separator. Empty (and an
/// error logged) if neither is available. The environment override is looked up on every call.
std::string PersistentDataPath();
/// The same into `out`, reusing its room (no allocation once it is long enough: savers call it
/// on every write).
void PersistentDataPath(std::string& out);

}  // namespace Platform::DataFolder

#pragma once
// Where the game finds its resources and keeps a player's files.

#include <filesystem>
#include <string>

namespace engine {

// The resources folder: the given one when set, else $HOCKEY_DATA, else the nearest "data"
// folder holding "data.marker" above the executable's folder or the working folder.
std::filesystem::path FindResourcesFolder(const std::string& given = "");

// A player's own folder: $XDG_DATA_HOME/hockey/<profile>, else ~/.local/share/hockey/<profile>.
// The profile name is reduced to letters, digits, '-' and '_'.
std::filesystem::path UserDataFolder(const std::string& profile);

}  // namespace engine

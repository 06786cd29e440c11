#pragma once
// Where the game finds its resources and keeps a player's files.

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Whether the folder holds the game's resources (its "data.marker").
bool IsResourcesFolder(const std::filesystem::path& folder);

// The folders searched for the resources, in order: "data" in the executable's folder and in each folder above it; builtFrom (the source tree's data folder that
// the build recorded, when given); "share/hockey/data" beside the executable's "bin" folder (the
// installed layout).
std::vector<std::filesystem::path> ResourcesSearchPath(const std::filesystem::path& builtFrom = {});

// The resources folder: the given one when set, else $HOCKEY_DATA when set (either as it is, for
// the caller to check), else the first folder of ResourcesSearchPath that holds the resources;
// empty when none does.
std::filesystem::path FindResourcesFolder(const std::string& given = "", const std::filesystem::path& builtFrom = {});

// The profile name as a file name: letters, digits, '-' and '_' kept, the rest dropped;
// "default" when nothing is left.
std::string ProfileFileName(const std::string& profile);

// A player's own folder: $XDG_DATA_HOME/hockey/<profile>, else ~/.local/share/hockey/<profile>,
// with the profile name as ProfileFileName makes it.
std::filesystem::path UserDataFolder(const std::string& profile);

}  // namespace engine

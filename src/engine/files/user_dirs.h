#pragma once
// The player's own folders named by xdg-user-dirs (user-dirs.dirs in the config home), of which
// the game needs one: where pictures go.
#include <filesystem>

#include "engine/files/run_dirs.h"

namespace ks {

// $XDG_PICTURES_DIR when set to an absolute path, else the XDG_PICTURES_DIR line of
// $XDG_CONFIG_HOME/user-dirs.dirs (~/.config/user-dirs.dirs), else ~/Pictures. Empty without a
// usable HOME. Values that are not absolute ("$HOME/..." counts as absolute) are ignored.
std::filesystem::path PicturesDir(const EnvLookup& env);

}  // namespace ks

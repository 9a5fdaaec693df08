#pragma once
// The per-user folders of the freedesktop base-directory and user-dirs conventions.
#include <filesystem>
#include <optional>

namespace kelpa::fw::xdg {

// $HOME, or the password database's home folder.
std::optional<std::filesystem::path> home();
// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
std::optional<std::filesystem::path> data_home();
// $XDG_CONFIG_HOME when absolute, else ~/.config.
std::optional<std::filesystem::path> config_home();
// $XDG_STATE_HOME when absolute, else ~/.local/state.
std::optional<std::filesystem::path> state_home();
// $XDG_CACHE_HOME when absolute, else ~/.cache.
std::optional<std::filesystem::path> cache_home();
// XDG_PICTURES_DIR from user-dirs.dirs ("$HOME/..." expanded), else ~/Pictures.
std::optional<std::filesystem::path> pictures();

}  // namespace kelpa::fw::xdg

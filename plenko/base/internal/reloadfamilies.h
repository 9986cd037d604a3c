#pragma once

#include <string>
#include <vector>

namespace plenko {

// The families of files that live reload (ResourceWatch) watches, each
// defined beside the service that loads them (engine internal). The list
// functions add the files loaded so far, as their loaders were given them;
// the reload functions take a changed file as FileWatcher::canonicalPath
// gives it, load it again for everything that was loaded from it, and
// return true when something took the new contents. A file that no longer
// decodes changes nothing and leaves one Warning line naming it.

/// Pictures in the texture cache.
void listLoadedPictures(std::vector<std::string>& names);
/// The cached textures of the picture.
bool reloadPictures(const std::string& path);

/// Sprite sheets alive: their JSON files and their pictures.
void listLoadedSheets(std::vector<std::string>& names);
/// The sheets whose JSON file or picture is path (after the picture itself
/// was reloaded).
bool reloadSheets(const std::string& path);

/// Sound effects the audio engine holds.
void listLoadedSounds(std::vector<std::string>& names);
/// The effect loaded from path; a copy still playing is stopped first.
bool reloadSounds(const std::string& path);

/// Fonts labels chose, the default font included.
void listLoadedFonts(std::vector<std::string>& names);
/// The font of path: the labels using it are laid out again.
bool reloadFonts(const std::string& path);

} // namespace plenko

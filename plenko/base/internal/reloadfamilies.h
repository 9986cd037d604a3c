#pragma once

#include <string>
#include <vector>

namespace plenko {

// What the loaders of the floors above base/ and the live-reload watch
// (devtools/, above them all) agree on, kept here so that neither includes
// the other: the families of files the watch reloads, each defined beside
// the service that loads them (engine internal), and the note every loader
// gives of a file it loaded. The list
// functions add the files loaded so far, as their loaders were given them;
// the reload functions take a changed file as canonicalFilePath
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

/// Tile maps alive: their files, their tilesets' and the tilesets'
/// pictures.
void listLoadedMaps(std::vector<std::string>& names);
/// The maps made from path, read again whole.
bool reloadMaps(const std::string& path);

/// Told by the loaders of each file they load, named as they were given it:
/// handed to the listener while one is set (the watch, while watching is
/// on); nothing otherwise. Frame-loop thread.
void noteLoadedFile(const std::string& name);
/// The one listener of noteLoadedFile; null stops the notes.
void setLoadedFileListener(void (*listener)(const std::string& name));

/// The path a loader opening `path` reads, made absolute with its folder's
/// symbolic links resolved (the file's own name is kept, so a file that is
/// missing for a moment still has a name); the path itself when its folder
/// does not exist.
std::string canonicalFilePath(const std::string& path);

} // namespace plenko

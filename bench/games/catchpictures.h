#pragma once

#include <string>

/// The catch game's pictures, drawn here so that both programs load the very
/// same files: fruit0.png .. fruit11.png (round fruits of twelve colours and
/// sizes from 26 to 40 pixels, with a leaf and a transparent surround) and
/// basket.png (80 x 28). Writes them into folder; false when a file cannot
/// be written.
bool writeCatchPictures(const std::string& folder);

/// The path of fruit picture index (0..11) in folder.
std::string fruitPicture(const std::string& folder, int index);

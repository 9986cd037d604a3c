#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "plenko/base/refptr.h"
#include "plenko/render/spritesheet.h"
#include "plenko/render/texture2d.h"

namespace plenko {

/// What a sprite sheet loaded: its frames and its picture. Shared (by
/// shared_ptr) between the sheet and every sprite or animation showing one
/// of its frames by name, so that live reload can hand them all the frames
/// of the changed sheet: generation counts the reloads, and a holder that
/// saw an older one takes its frame again by name.
///
/// Internal. Frame-loop thread only.
struct SheetFrames {
    /// The JSON file's name as the game gave it.
    std::string jsonFile;
    /// The picture's name as the texture cache was given it.
    std::string picture;
    std::map<std::string, SpriteSheet::Frame> frames;
    /// Null for a sheet that did not load.
    RefPtr<Texture2D> texture;
    unsigned int generation = 0;

    /// The frame called name, or null.
    const SpriteSheet::Frame* find(const std::string& name) const
    {
        const auto found = frames.find(name);
        return found == frames.end() ? nullptr : &found->second;
    }

    /// Keeps a weak link to sheet for live reload.
    static void track(const std::shared_ptr<SheetFrames>& sheet);
    /// The tracked sheets still alive.
    static std::vector<std::shared_ptr<SheetFrames>> alive();
};

} // namespace plenko

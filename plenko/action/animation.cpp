/*
 * Steps a sprite through a list of stored pictures. setTarget remembers what the sprite shows,
 * update counts time and picks the next entry, and show puts an entry on the sprite, the
 * remembered one included. Frames and the remembered picture share one form, Shown, so restoring
 * works like any other step.
 */
#include "plenko/action/animation.h"

#include <climits>
#include <utility>

#include "plenko/base/internal/logat.h"
#include "plenko/node/sprite.h"
#include "plenko/render/internal/sheetframes.h"
#include "plenko/render/texture2d.h"
#include "plenko/render/texturecache.h"

namespace plenko {

Animation::Animation() : sprite(nullptr), restoreOrigin(true), frameIndex(0), loops(1), loopCount(0)
{
    started = true;
}

Animation::~Animation()
{
    clear();
}

Animation* Animation::create()
{
    Animation* animation = new Animation;
    animation->autorelease();
    return animation;
}

void Animation::addFrameFile(std::string fileName)
{
    Texture2D* frame = TextureCache::getInstance()->getTexture2DByName(fileName);
    if (!frame)
        return;
    Shown shown;
    shown.texture.set(frame);
    frames.push_back(std::move(shown));
}

bool Animation::addFrameFromSheet(SpriteSheet* sheet, const std::string& name)
{
    const SpriteSheet::Frame* found = sheet ? sheet->getFrame(name) : nullptr;
    if (!found) {
        if (!sheet)
            logAt(LogLevel::Warning, "[Animation]: no sheet to take frame \"%s\" from", name.c_str());
        else if (sheet->isLoaded())
            logAt(LogLevel::Warning, "[Animation]: %s has no frame \"%s\"", sheet->getFileName().c_str(), name.c_str());
        return false;
    }
    Shown shown;
    shown.texture.set(sheet->getTexture2D());
    shown.hasFrame = true;
    shown.frame = *found;
    shown.sheet = sheet->sheetFrames();
    shown.name = name;
    frames.push_back(std::move(shown));
    return true;
}

bool Animation::addFramesFromSheet(SpriteSheet* sheet, const std::vector<std::string>& names)
{
    bool all = true;
    // The call stands before && so that the remaining names are still tried after one has failed.
    for (const std::string& name : names)
        all = addFrameFromSheet(sheet, name) && all;
    return all;
}

void Animation::setPerFrameDelay(float delay)
{
    duration = delay;
}

void Animation::setLoops(int value)
{
    loops = value < 0 ? INT_MAX : value;
}

void Animation::setOriginTexture(bool restore)
{
    restoreOrigin = restore;
}

void Animation::setTarget(Node* node)
{
    sprite = dynamic_cast<Sprite*>(node);
    if (!sprite)
        return;
    // A second run (perhaps on another sprite) replaces the remembered
    // texture, which may be the same texture.
    origin.texture.set(sprite->getTexture2D());
    const SpriteSheet::Frame* shown = sprite->getSpriteFrame();
    origin.hasFrame = shown != nullptr;
    if (shown)
        origin.frame = *shown;
    origin.sheet = sprite->sheet;
    origin.name = sprite->sheetFrameName;
}

void Animation::show(const Shown& shown)
{
    // By name while the sheet still has it: live reload may have changed it.
    if (shown.sheet && shown.sheet->find(shown.name)) {
        sprite->showSheetFrame(shown.sheet, shown.name);
        return;
    }
    // Falls back on the texture and region saved when the entry was made, for whole pictures and
    // for names the sheet no longer has.
    sprite->setSpriteFrame(shown.texture.get(), shown.hasFrame ? &shown.frame : nullptr);
}

void Animation::update()
{
    // This return comes before done can be set, so an animation without sprite or frames stays in
    // its manager's list until the list is emptied.
    if (!sprite || frames.empty())
        return;

    elapsed += frameTime;
    if (elapsed < duration)
        return;

    // The delay comes before the picture: the first frame appears one delay after the start. With
    // three frames, indexes 0 to 2 are shown, and the fourth delay finds index 3 and goes on to
    // the end-of-pass code below.
    if (frameIndex < static_cast<int>(frames.size())) {
        show(frames[frameIndex]);
        elapsed = 0.0f;
        ++frameIndex;
        return;
    }

    // Every frame of this pass has had its delay, and one more delay has
    // passed since the last one.
    if (loopCount > loops) {
        done = true;
        reset();
        if (restoreOrigin && origin.texture)
            show(origin);
        return;
    }
    // The count rises only after the test above. With loops 1 the test sees 0, 1 and then 2, so
    // the third pass is the last; with INT_MAX no count can be greater.
    reset();
    ++loopCount;
}

void Animation::reset()
{
    elapsed = 0.0f;
    frameIndex = 0;
}

void Animation::clear()
{
    frames.clear();
    origin = Shown();
}

} // namespace plenko

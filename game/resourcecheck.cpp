#include "resourcecheck.h"

#include <vector>

#include "gameconstants.h"
#include "plenko/Plenko.h"

using namespace plenko;

namespace {

// Every file the two scenes load; keep in step with them.
const char* const kPictures[] = {
    "res/bg_day.png", "res/title.png", "res/new.png", "res/exit.png", "res/over.png", "res/broad.png",
};
// The frames the scenes take from the sheet (skimmo::kSheetFile).
const char* const kSheetFrames[] = {"b1.png", "b2.png", "b3.png", "pipe_down.png", "pipe_up.png"};
const char* const kSounds[] = {"res/logo.mp3", "res/Wing.wav"};

// "" when the picture decodes, the decoder's reason otherwise. A picture
// that decodes goes into the texture cache as it is, under the name the
// scenes load it by, so the start does not decode it a second time.
std::string pictureProblem(const char* path)
{
    RefPtr<Image> image = RefPtr<Image>::adopt(new Image);
    image->initWithFile(path);
    if (!image->getData()) {
        const std::string problem = image->getError();
        return problem.empty() ? "cannot be decoded" : problem;
    }
    const RefPtr<Texture2D> texture = RefPtr<Texture2D>::adopt(new Texture2D);
    texture->initWithImage(image.detach());
    TextureCache::getInstance()->addTexture2D(texture.get(), path);
    return "";
}

// "" when the sheet loads with every frame the scenes ask for. Its picture
// stays in the texture cache.
std::string sheetProblem()
{
    const SpriteSheet* sheet = SpriteSheet::create(skimmo::kSheetFile);
    if (!sheet->isLoaded())
        return sheet->getError();
    std::string missing;
    for (const char* frame : kSheetFrames) {
        if (!sheet->hasFrame(frame))
            missing += std::string(missing.empty() ? "" : ", ") + frame;
    }
    return missing.empty() ? "" : "no frame " + missing;
}

} // namespace

std::string findUnusableResources()
{
    std::vector<std::string> problems;
    for (const char* path : kPictures) {
        std::string problem = pictureProblem(path);
        if (!problem.empty())
            problems.push_back(std::string(path) + ": " + problem);
    }
    const std::string sheet = sheetProblem();
    if (!sheet.empty())
        problems.push_back(std::string(skimmo::kSheetFile) + ": " + sheet);
    for (const char* path : kSounds) {
        std::string problem;
        if (!AudioEngine::getInstance()->preloadEffect(path, &problem))
            problems.push_back(std::string(path) + ": " + problem);
    }
    std::string fontProblem;
    if (!Text::loadFont(&fontProblem))
        problems.push_back(fontProblem);

    std::string line;
    for (const std::string& problem : problems)
        line += (line.empty() ? "" : "; ") + problem;
    return line;
}

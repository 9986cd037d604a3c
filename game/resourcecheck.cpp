#include "resourcecheck.h"

#include <vector>

#include "plenko/Plenko.h"

using namespace plenko;

namespace {

// Every file the two scenes load; keep in step with them.
const char* const kPictures[] = {
    "res/bg_day.png", "res/title.png",     "res/b1.png",      "res/b2.png",   "res/b3.png",    "res/new.png",
    "res/exit.png",   "res/pipe_down.png", "res/pipe_up.png", "res/over.png", "res/broad.png",
};
const char* const kSounds[] = {"res/logo.mp3", "res/Wing.wav"};

// "" when the picture decodes, the decoder's reason otherwise.
std::string pictureProblem(const char* path)
{
    const RefPtr<Image> image = RefPtr<Image>::adopt(new Image);
    image->initWithFile(path);
    std::string problem = image->getData() ? "" : image->getError();
    if (problem.empty() && !image->getData())
        problem = "cannot be decoded";
    return problem;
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

#include "plenko/base/application.h"

#include "plenko/action/animationcache.h"
#include "plenko/audio/audioengine.h"
#include "plenko/audio/internal/audioengine_sdlmixer.h"
#include "plenko/base/autoreleasepool.h"
#include "plenko/base/director.h"
#include "plenko/base/internal/enginelifetime.h"
#include "plenko/base/internal/startuplog.h"
#include "plenko/network/httpclient.h"
#include "plenko/render/texturecache.h"
#include "plenko/storage/playersave.h"

namespace plenko {

Application::Application(const std::string& title, int width, int height)
{
    EngineLifetime::start();
    startEngine();
    _title = title;
    _width = width;
    _height = height;
    Director::getInstance()->init(this);
}

Application::Application() : Application("Plenko", 1300, 600)
{
}

void Application::startEngine()
{
    // Every service exists before the window does, in this order.
    Director::getInstance();
    AutoReleasePool::getInstance();
    // The sound device opens on a thread of its own once the first frame is
    // out, or at the first sound (see AudioEngineSDLMixer::holdOpening).
    AudioEngineSDLMixer::holdOpening();
    AudioEngine::getInstance();
    TextureCache::getInstance();
    AnimationCache::getInstance();
    PlayerSave::getInstance();
    HttpClient::getInstance();
    StartupLog::mark("services");
}

const std::string& Application::getTitle() const
{
    return _title;
}

int Application::getWidth() const
{
    return _width;
}

int Application::getHeight() const
{
    return _height;
}

} // namespace plenko

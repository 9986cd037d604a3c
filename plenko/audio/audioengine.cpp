#include "plenko/audio/audioengine.h"

#include "plenko/audio/internal/audioengine_sdlmixer.h"
#include "plenko/base/internal/enginelifetime.h"
#include "plenko/base/internal/serviceends.h"

namespace plenko {

namespace {

AudioEngine* s_instance = nullptr;

} // namespace

AudioEngine* AudioEngine::getInstance()
{
    return EngineLifetime::instance<AudioEngine, AudioEngineSDLMixer>(s_instance, "AudioEngine");
}

void endAudioEngine()
{
    AudioEngine* engine = EngineLifetime::takeInstance(s_instance);
    if (engine)
        engine->release();
}

} // namespace plenko

#include "plenko/audio/audioengine.h"

#include "plenko/audio/internal/audioengine_sdlmixer.h"

namespace plenko {

AudioEngine* AudioEngine::getInstance()
{
    static AudioEngine* instance = nullptr;
    if (!instance)
        instance = new AudioEngineSDLMixer;
    return instance;
}

} // namespace plenko

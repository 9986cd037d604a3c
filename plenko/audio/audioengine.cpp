#include "plenko/audio/audioengine.h"

#include "plenko/audio/audioengine_sdlmixer.h"

AudioEngine* AudioEngine::getInstance()
{
    static AudioEngine* instance = nullptr;
    if (!instance)
        instance = new AudioEngineSDLMixer;
    return instance;
}

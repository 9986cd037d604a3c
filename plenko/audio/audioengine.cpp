/*
 * Keeps the one audio engine in s_instance, which getInstance fills and endAudioEngine gives up.
 * The functions that list, reload and count sounds read that pointer directly instead of calling
 * getInstance, so asking them does not create an engine.
 */
#include "plenko/audio/audioengine.h"

#include "plenko/audio/internal/audioengine_sdlmixer.h"
#include "plenko/audio/internal/playingsounds.h"
#include "plenko/base/internal/enginelifetime.h"
#include "plenko/base/internal/reloadfamilies.h"
#include "plenko/base/internal/serviceends.h"

namespace plenko {

namespace {

AudioEngine* s_instance = nullptr;

} // namespace

AudioEngine* AudioEngine::getInstance()
{
    return EngineLifetime::instance<AudioEngine, AudioEngineSDLMixer>(s_instance, "AudioEngine");
}

// The engine's only implementation is the one getInstance() makes.
void listLoadedSounds(std::vector<std::string>& names)
{
    // Before the engine exists names is left as it was passed in.
    if (s_instance)
        static_cast<AudioEngineSDLMixer*>(s_instance)->listFiles(names);
}

bool reloadSounds(const std::string& path)
{
    // False also when there is no engine yet.
    return s_instance && static_cast<AudioEngineSDLMixer*>(s_instance)->reloadFile(path);
}

int playingSoundCount()
{
    // The engine's own implementation is the only one there is.
    const auto* engine = dynamic_cast<const AudioEngineSDLMixer*>(s_instance);
    // dynamic_cast turns a null s_instance into null, which counts as 0 sounds.
    return engine ? engine->playingCount() : 0;
}

void endAudioEngine()
{
    AudioEngine* engine = EngineLifetime::takeInstance(s_instance);
    // Covers a run in which no engine was created.
    if (engine)
        engine->release();
}

} // namespace plenko

# The audio tests quiet every mixing channel between tests, which needs
# SDL_mixer itself.
if(TARGET test_audio_audioengine)
    target_link_libraries(test_audio_audioengine PRIVATE PkgConfig::SDLMIXER)
endif()

# The voice is internal to the library: its test builds the source in.
if(TARGET test_audio_voice)
    target_sources(test_audio_voice PRIVATE ${PROJECT_SOURCE_DIR}/plenko/audio/internal/voice.cpp)
endif()

# The audio tests quiet every mixing channel between tests, which needs
# SDL_mixer itself.
if(TARGET test_audio_audioengine)
    target_link_libraries(test_audio_audioengine PRIVATE PkgConfig::SDLMIXER)
endif()

# The resource path, engine lifetime and frame allocation tests load pictures
# they write themselves (libpng) with the helpers in tests/support; the
# full-screen tests read the engine's files back with them.
foreach(target test_base_pixelart test_base_desktop test_base_resourcepath test_base_enginelifetime test_base_fullscreen
               test_base_frameallocations)
    if(TARGET ${target})
        target_link_libraries(${target} PRIVATE PkgConfig::PNG)
    endif()
endforeach()

# The live-address set, the letterbox, the bounded file reader, the log
# quoting and the atomic file replacement are internal to the library (not
# exported): their tests build the class's source in.
foreach(internal liveaddresses window/letterbox regularfile logtext atomicfile)
    get_filename_component(name ${internal} NAME)
    if(TARGET test_base_${name})
        target_sources(test_base_${name} PRIVATE ${PROJECT_SOURCE_DIR}/plenko/base/internal/${internal}.cpp)
    endif()
endforeach()
# The atomic replacement asks the bounded reader's question first, and
# makes its rename last with the durable folder.
if(TARGET test_base_atomicfile)
    target_sources(test_base_atomicfile PRIVATE ${PROJECT_SOURCE_DIR}/plenko/base/internal/regularfile.cpp
        ${PROJECT_SOURCE_DIR}/plenko/base/internal/durablefolder.cpp)
endif()

# The start-up tests run a small game as a process of its own, so that the
# engine library is loaded afresh with the environment they give it.
if(TARGET test_base_startup)
    add_executable(startup_child ${CMAKE_CURRENT_LIST_DIR}/startup_child.cpp)
    target_link_libraries(startup_child PRIVATE Plenko)
    plenko_warnings(startup_child)
    add_dependencies(test_base_startup startup_child)
    target_compile_definitions(test_base_startup PRIVATE PLENKO_STARTUP_CHILD="$<TARGET_FILE:startup_child>")
endif()

# The gamepad tests drive SDL's virtual joysticks themselves, in the same SDL
# the engine loads.
if(TARGET test_base_gamepad)
    target_link_libraries(test_base_gamepad PRIVATE PkgConfig::SDLMIXER)
endif()

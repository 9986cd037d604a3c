# The resource checks read the shipped pictures themselves, with libpng. The
# source folder is also compiled in, so they find res/ without the test
# environment.
if(TARGET test_game_res)
    target_link_libraries(test_game_res PRIVATE PkgConfig::PNG)
    target_compile_definitions(test_game_res PRIVATE PLENKO_RES_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
# They judge the art against the game's own figures (game/gameconstants.h).
if(TARGET test_game_res)
    target_include_directories(test_game_res PRIVATE ${PROJECT_SOURCE_DIR}/game)
endif()
# The score label is checked as the game itself lays it out: the play scene's
# source is built into the test, which finds the shipped art in the source
# folder.
if(TARGET test_game_scorelabel)
    target_sources(test_game_scorelabel PRIVATE ${PROJECT_SOURCE_DIR}/game/gamescene.cpp)
    target_include_directories(test_game_scorelabel PRIVATE ${PROJECT_SOURCE_DIR}/game)
    target_compile_definitions(test_game_scorelabel PRIVATE PLENKO_RES_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
# The sheet check reads the sheet the build packs into the run folder.
if(TARGET test_game_sheet AND TARGET SkimmoRunFolder)
    add_dependencies(test_game_sheet SkimmoRunFolder)
    target_include_directories(test_game_sheet PRIVATE ${PROJECT_SOURCE_DIR}/game)
endif()
if(TARGET test_game_scorelabel AND TARGET SkimmoRunFolder)
    add_dependencies(test_game_scorelabel SkimmoRunFolder)
endif()
# The recorded rounds are replayed through the game's own scenes: their
# sources are built into the test, which runs in a folder of the run folder's
# art.
if(TARGET test_game_replay)
    target_sources(test_game_replay PRIVATE ${PROJECT_SOURCE_DIR}/game/gamescene.cpp
        ${PROJECT_SOURCE_DIR}/game/mainscene.cpp)
    target_include_directories(test_game_replay PRIVATE ${PROJECT_SOURCE_DIR}/game)
    target_compile_definitions(test_game_replay PRIVATE
        PLENKO_GAME_RECORDINGS="${CMAKE_CURRENT_LIST_DIR}/recordings")
    if(TARGET SkimmoRunFolder)
        add_dependencies(test_game_replay SkimmoRunFolder)
    endif()
endif()

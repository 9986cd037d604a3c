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
    target_sources(test_game_scorelabel PRIVATE ${PROJECT_SOURCE_DIR}/game/gamescene.cpp
        ${PROJECT_SOURCE_DIR}/game/debugkeys.cpp)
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
        ${PROJECT_SOURCE_DIR}/game/mainscene.cpp ${PROJECT_SOURCE_DIR}/game/debugkeys.cpp)
    target_include_directories(test_game_replay PRIVATE ${PROJECT_SOURCE_DIR}/game)
    target_compile_definitions(test_game_replay PRIVATE
        PLENKO_GAME_RECORDINGS="${CMAKE_CURRENT_LIST_DIR}/recordings")
    if(TARGET SkimmoRunFolder)
        add_dependencies(test_game_replay SkimmoRunFolder)
    endif()
endif()
# Record and replay with the real program: a round played with XTest input
# replays without input; edited recordings are caught (each case on its own X
# server).
if(TARGET Skimmo AND NOT PLENKO_SANITIZE)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    foreach(case
            test_a_round_played_with_xtest_replays_without_input_to_the_same_end
            test_edited_recordings_are_caught_where_they_were_changed)
        add_test(NAME game.replay_e2e.${case}
            COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/replay_e2e.py SkimmoReplayEndToEnd.${case})
        set_tests_properties(game.replay_e2e.${case} PROPERTIES
            ENVIRONMENT "${PLENKO_TEST_ENVIRONMENT}" TIMEOUT 180)
    endforeach()
endif()

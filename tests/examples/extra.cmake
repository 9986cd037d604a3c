# The examples built against the installed package and run as a user runs
# them, each case on its own X server. examples.build installs the engine and
# builds them once; the cases run what it left in examples-check/.
if(NOT PLENKO_SANITIZE)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    set(PLENKO_EXAMPLES_DIR ${CMAKE_BINARY_DIR}/examples-check)
    add_test(NAME examples.build
        COMMAND ${CMAKE_CURRENT_LIST_DIR}/build-examples.sh ${CMAKE_BINARY_DIR} ${PROJECT_SOURCE_DIR} ${PLENKO_EXAMPLES_DIR})
    set_tests_properties(examples.build PROPERTIES FIXTURES_SETUP PlenkoExamples TIMEOUT 300)
    foreach(case
            getting_started
            getting_started_built_with_pkg_config_runs_without_library_path
            actions
            animation
            scenes
            save
            http
            keyboard
            drawnode
            custom_draw
            sprite_sheet
            typeset_text
            live_reload
            inspector
            replay
            sound_control
            particles
            render_texture
            blend_modes
            platformer)
        add_test(NAME examples.${case}
            COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/examples_test.py Examples.test_${case})
        set_tests_properties(examples.${case} PROPERTIES
            ENVIRONMENT "${PLENKO_TEST_ENVIRONMENT};PLENKO_EXAMPLES_DIR=${PLENKO_EXAMPLES_DIR}"
            FIXTURES_REQUIRED PlenkoExamples
            TIMEOUT 120)
    endforeach()
endif()

# Skimmo played end to end from its run folder (each case on its own X server).
if(TARGET Skimmo AND NOT PLENKO_SANITIZE)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    foreach(case
            test_title_screen_shows_its_art_and_plays_the_logo
            test_round_without_flaps_ends_by_itself_and_saves_best_zero
            test_flaps_raise_the_bird
            test_keyboard_plays_two_rounds_and_quits
            test_escape_on_the_title_exits
            test_started_from_another_folder_finds_everything_and_writes_there
            test_a_read_only_folder_costs_one_line_each_and_nothing_else
            test_exit_ends_with_status_zero_and_the_leak_report)
        add_test(NAME e2e.${case}
            COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/skimmo_e2e.py SkimmoEndToEnd.${case})
        set_tests_properties(e2e.${case} PROPERTIES
            ENVIRONMENT "${PLENKO_TEST_ENVIRONMENT}" TIMEOUT 180)
    endforeach()
    # Starts that must fail at once: no display, no OpenGL, files that do not load.
    foreach(case
            test_no_display_ends_with_one_line_and_status_one
            test_display_without_opengl_ends_with_one_line_and_status_one
            test_files_that_do_not_load_are_named_and_the_title_never_shows)
        add_test(NAME e2e.startup.${case}
            COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/skimmo_startup_e2e.py SkimmoStartup.${case})
        set_tests_properties(e2e.startup.${case} PROPERTIES
            ENVIRONMENT "${PLENKO_TEST_ENVIRONMENT}" TIMEOUT 180)
    endforeach()
    # Thirty seconds of the soak run (tools/soak.sh): the tool works and the
    # game survives real play with a save file that always parses. Its speed
    # and memory figures are printed, not judged: they are measured by the
    # long run recorded in bench/README.md.
    add_test(NAME soak.smoke COMMAND ${PROJECT_SOURCE_DIR}/tools/soak.sh 0.5 --smoke)
    set_tests_properties(soak.smoke PROPERTIES ENVIRONMENT "${PLENKO_TEST_ENVIRONMENT}" TIMEOUT 300)
endif()

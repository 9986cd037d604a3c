# The save store's crash, exit and two-process tests run other processes
# that store values: playersave_child, built here and handed to the test by
# path.
if(TARGET test_storage_playersave)
    add_executable(playersave_child ${CMAKE_CURRENT_LIST_DIR}/playersave_child.cpp)
    target_link_libraries(playersave_child PRIVATE Plenko)
    # It waits for its writes to land through the tests' access to the store.
    target_include_directories(playersave_child PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../support)
    plenko_warnings(playersave_child)
    add_dependencies(test_storage_playersave playersave_child)
    target_compile_definitions(test_storage_playersave PRIVATE
        PLENKO_SAVE_CHILD="$<TARGET_FILE:playersave_child>")
    # The tests check the files with TinyXML itself.
    target_link_libraries(test_storage_playersave PRIVATE PkgConfig::TINYXML)
endif()

# The save store's crash and exit tests run a second process that stores
# values: playersave_child, built here and handed to the test by path.
if(TARGET test_storage_playersave)
    add_executable(playersave_child ${CMAKE_CURRENT_LIST_DIR}/playersave_child.cpp)
    target_link_libraries(playersave_child PRIVATE Plenko)
    plenko_warnings(playersave_child)
    add_dependencies(test_storage_playersave playersave_child)
    target_compile_definitions(test_storage_playersave PRIVATE
        PLENKO_SAVE_CHILD="$<TARGET_FILE:playersave_child>")
    # The tests check the files with TinyXML itself.
    target_link_libraries(test_storage_playersave PRIVATE PkgConfig::TINYXML)
endif()

# The sprite and button tests write their own PNG pictures (libpng) and press
# the mouse through XTest; the helpers for both live in tests/support.
foreach(target test_node_sprite test_action_animation test_node_button)
    if(TARGET ${target})
        target_link_libraries(${target} PRIVATE PkgConfig::PNG)
    endif()
endforeach()

if(TARGET test_node_button)
    if(NOT TARGET PkgConfig::PLENKO_XTEST)
        pkg_check_modules(PLENKO_XTEST REQUIRED IMPORTED_TARGET x11 xtst)
    endif()
    target_link_libraries(test_node_button PRIVATE PkgConfig::PLENKO_XTEST)
endif()

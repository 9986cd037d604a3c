# The sprite and button tests write their own PNG pictures (libpng) and press
# the mouse through XTest; the helpers for both live in tests/support.
foreach(target test_node_sprite test_action_animation test_node_button)
    if(TARGET ${target})
        target_link_libraries(${target} PRIVATE PkgConfig::PNG)
    endif()
endforeach()

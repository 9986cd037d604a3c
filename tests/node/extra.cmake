# The sprite, animation, button, DrawNode and custom-draw tests write their own PNG pictures
# (libpng) with the helpers in tests/support.
foreach(target test_node_sprite test_action_animation test_node_button test_node_drawnode test_node_customdraw)
    if(TARGET ${target})
        target_link_libraries(${target} PRIVATE PkgConfig::PNG)
    endif()
endforeach()

# The sprite and button tests write their own PNG pictures (libpng) and press
# the mouse through XTest; the helpers for both live in tests/support.
if(TARGET test_node_sprite)
    target_link_libraries(test_node_sprite PRIVATE PkgConfig::PNG)
endif()

# The sprite, animation, button, DrawNode, custom-draw and bounding-box tests write their own PNG pictures
# (libpng) with the helpers in tests/support.
foreach(target test_node_sprite test_action_animation test_node_button test_node_drawnode test_node_customdraw
        test_node_deeptree test_node_particleemitter
        test_node_boundingbox test_node_contentsize test_node_spriteregion)
    if(TARGET ${target})
        target_link_libraries(${target} PRIVATE PkgConfig::PNG)
    endif()
endforeach()

# The typesetting tests check the labels against FreeType's own metrics.
if(TARGET test_node_typeset)
    target_link_libraries(test_node_typeset PRIVATE PkgConfig::FREETYPE)
endif()

# The deep-tree test hashes and describes a tree with the recorder's and the
# dump's own code, which the library does not export: their sources are built in.
if(TARGET test_node_deeptree)
    target_sources(test_node_deeptree PRIVATE ${PROJECT_SOURCE_DIR}/plenko/devtools/internal/scenehash.cpp
        ${PROJECT_SOURCE_DIR}/plenko/devtools/internal/scenedump.cpp ${PROJECT_SOURCE_DIR}/plenko/base/internal/classname.cpp)
    target_link_libraries(test_node_deeptree PRIVATE PkgConfig::XXHASH)
endif()

# The camera test checks the scene's hash with the recorder's own code.
if(TARGET test_node_camera)
    target_link_libraries(test_node_camera PRIVATE PkgConfig::PNG PkgConfig::XXHASH)
    target_sources(test_node_camera PRIVATE ${PROJECT_SOURCE_DIR}/plenko/devtools/internal/scenehash.cpp
        ${PROJECT_SOURCE_DIR}/plenko/base/internal/classname.cpp)
endif()

# The image tests write their own PNG and JPEG files with libpng and libjpeg
# (tests/support/render_files.*).
foreach(target test_render_image test_render_texture2d test_render_texturecache test_render_corpus
               test_render_quadbatch test_render_spritesheet test_render_sheetpacker test_render_atlas
               test_render_livereload test_render_renderer)
    if(TARGET ${target})
        target_link_libraries(${target} PRIVATE PkgConfig::PNG PkgConfig::JPEG)
    endif()
endforeach()

# The decoder corpus (tests/render/corpus) is written by this program and
# replayed by test_render_corpus.
if(NOT PLENKO_THREAD_TESTS_ONLY)
    add_executable(render_corpus_generator ${CMAKE_CURRENT_LIST_DIR}/corpus_generator.cpp)
    target_link_libraries(render_corpus_generator PRIVATE plenko_testsupport PkgConfig::PNG PkgConfig::JPEG)
    plenko_warnings(render_corpus_generator)
endif()
if(TARGET test_render_corpus)
    target_compile_definitions(test_render_corpus PRIVATE PLENKO_CORPUS_DIR="${CMAKE_CURRENT_LIST_DIR}/corpus")
endif()

# The packer's test runs the packer the build made.
if(TARGET test_render_sheetpacker)
    add_dependencies(test_render_sheetpacker sheetpacker)
    target_compile_definitions(test_render_sheetpacker PRIVATE PLENKO_SHEETPACKER="$<TARGET_FILE:sheetpacker>")
endif()

# The shelf packer is internal to the library: its test builds the source in.
if(TARGET test_render_shelfpacker)
    target_sources(test_render_shelfpacker PRIVATE ${PROJECT_SOURCE_DIR}/plenko/render/internal/shelfpacker.cpp)
endif()

# The fill planner is internal to the library: its test builds the source in.
if(TARGET test_render_fillplanner)
    target_sources(test_render_fillplanner PRIVATE ${PROJECT_SOURCE_DIR}/plenko/render/internal/fillplanner.cpp)
endif()

# The blend-mode, render-texture and 9-slice tests write their pictures with
# libpng (tests/support/sprite_pictures.*).
foreach(target test_render_blendmode test_render_rendertexture test_node_nineslicesprite)
    if(TARGET ${target})
        target_link_libraries(${target} PRIVATE PkgConfig::PNG)
    endif()
endforeach()

# The image tests write their own PNG and JPEG files with libpng and libjpeg
# (tests/support/render_files.*).
foreach(target test_render_image test_render_texture2d test_render_texturecache test_render_corpus)
    if(TARGET ${target})
        target_link_libraries(${target} PRIVATE PkgConfig::PNG PkgConfig::JPEG)
    endif()
endforeach()

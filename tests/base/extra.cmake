# The resource path test loads pictures it writes itself (libpng) with the
# helpers in tests/support.
if(TARGET test_base_resourcepath)
    target_link_libraries(test_base_resourcepath PRIVATE PkgConfig::PNG)
endif()

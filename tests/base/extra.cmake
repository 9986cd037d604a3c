# The resource path test loads pictures it writes itself (libpng) with the
# helpers in tests/support.
if(TARGET test_base_resourcepath)
    target_link_libraries(test_base_resourcepath PRIVATE PkgConfig::PNG)
endif()

# The live-address set is internal to the library (not exported): its test
# builds the class's source in.
if(TARGET test_base_liveaddresses)
    target_sources(test_base_liveaddresses PRIVATE ${PROJECT_SOURCE_DIR}/plenko/base/internal/liveaddresses.cpp)
endif()

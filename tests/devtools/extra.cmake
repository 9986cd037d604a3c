# The screenshot and inspector tests read the engine's pictures back, and
# write their own, with the libpng helpers in tests/support.
foreach(target test_devtools_screenshot test_devtools_inspector)
    if(TARGET ${target})
        target_link_libraries(${target} PRIVATE PkgConfig::PNG)
    endif()
endforeach()

# The recording reader and the line stream are internal to the library (not
# exported): their tests build the class's source in.
foreach(internal recordingreader linestream)
    if(TARGET test_devtools_${internal})
        target_sources(test_devtools_${internal} PRIVATE ${PROJECT_SOURCE_DIR}/plenko/devtools/internal/${internal}.cpp)
    endif()
endforeach()
# The recording reader reads through the line stream, quotes words and
# reads the save store's texts.
if(TARGET test_devtools_recordingreader)
    target_sources(test_devtools_recordingreader PRIVATE ${PROJECT_SOURCE_DIR}/plenko/devtools/internal/linestream.cpp
        ${PROJECT_SOURCE_DIR}/plenko/devtools/internal/storedtext.cpp ${PROJECT_SOURCE_DIR}/plenko/base/internal/logtext.cpp
        ${PROJECT_SOURCE_DIR}/plenko/base/internal/regularfile.cpp)
endif()

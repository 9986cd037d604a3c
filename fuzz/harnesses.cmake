# What each fuzz target is built from, shared by the libFuzzer build
# (fuzz/CMakeLists.txt) and the corpus replay in the test suite
# (tests/fuzz/extra.cmake). Each target's corpus is fuzz/corpus/<target>.
set(PLENKO_FUZZ_TARGETS image_png image_jpg image_bmp savefile utf8 spritesheet recording tilemap_tmx tilemap_tmj)
set(PLENKO_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})

if(NOT TARGET PkgConfig::PLENKO_EGL)
    pkg_check_modules(PLENKO_EGL REQUIRED IMPORTED_TARGET egl)
endif()

# Adds executable name running the harness of target (one of
# PLENKO_FUZZ_TARGETS); extra sources (a main) may follow.
function(plenko_fuzz_harness name target)
    if(target MATCHES "^image_(.*)$")
        add_executable(${name} ${PLENKO_FUZZ_DIR}/image_fuzzer.cpp ${PLENKO_FUZZ_DIR}/surfacelessgl.cpp
            ${PLENKO_FUZZ_DIR}/jpegheader.cpp ${ARGN})
        target_compile_definitions(${name} PRIVATE PLENKO_FUZZ_EXTENSION="${CMAKE_MATCH_1}")
        target_link_libraries(${name} PRIVATE Plenko PkgConfig::PLENKO_EGL PkgConfig::JPEG)
    elseif(target STREQUAL "savefile")
        add_executable(${name} ${PLENKO_FUZZ_DIR}/savefile_fuzzer.cpp ${ARGN})
        target_link_libraries(${name} PRIVATE Plenko)
    elseif(target STREQUAL "utf8")
        # The decoder is hidden inside the library: built in from its source.
        add_executable(${name} ${PLENKO_FUZZ_DIR}/utf8_fuzzer.cpp ${PROJECT_SOURCE_DIR}/plenko/node/internal/utf8.cpp
            ${ARGN})
        target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    elseif(target STREQUAL "spritesheet")
        # The sheet reader is hidden inside the library too.
        add_executable(${name} ${PLENKO_FUZZ_DIR}/spritesheet_fuzzer.cpp
            ${PROJECT_SOURCE_DIR}/plenko/render/internal/sheetparser.cpp
            ${PROJECT_SOURCE_DIR}/plenko/base/internal/logtext.cpp ${ARGN})
        target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} PRIVATE nlohmann_json::nlohmann_json)
    elseif(target STREQUAL "recording")
        # The reader of recordings given to a replay, hidden inside the
        # library as well.
        set(reader ${PROJECT_SOURCE_DIR}/plenko/devtools/internal)
        set(base ${PROJECT_SOURCE_DIR}/plenko/base/internal)
        add_executable(${name} ${PLENKO_FUZZ_DIR}/recording_fuzzer.cpp ${reader}/recordingreader.cpp
            ${reader}/linestream.cpp ${reader}/storedtext.cpp ${base}/logtext.cpp ${base}/regularfile.cpp ${ARGN})
        target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    elseif(target MATCHES "^tilemap_(.*)$")
        # The map readers too, with the bounded file reader, the log quoting
        # and the XML parse they share with the save store.
        file(GLOB readers ${PROJECT_SOURCE_DIR}/plenko/tilemap/internal/*.cpp)
        # Not the drawing and reloading side, which needs GL and the engine.
        list(FILTER readers EXCLUDE REGEX "/(paddedtiles|tilesettexture|tilemapstate|tilelayerdraw|mapreloads)\\.cpp$")
        add_executable(${name} ${PLENKO_FUZZ_DIR}/tilemap_fuzzer.cpp ${readers}
            ${PROJECT_SOURCE_DIR}/plenko/base/internal/logtext.cpp
            ${PROJECT_SOURCE_DIR}/plenko/base/internal/regularfile.cpp
            ${PROJECT_SOURCE_DIR}/plenko/storage/internal/savefiletext.cpp ${ARGN})
        target_compile_definitions(${name} PRIVATE PLENKO_FUZZ_FORMAT="${CMAKE_MATCH_1}")
        target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} PRIVATE PkgConfig::TINYXML PkgConfig::ZLIB nlohmann_json::nlohmann_json)
    else()
        message(FATAL_ERROR "no fuzz harness called ${target}")
    endif()
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
    plenko_warnings(${name})
endfunction()

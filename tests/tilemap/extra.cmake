# The map readers are internal to the library (not exported): their tests
# build the readers' sources in, with the bounded file reader, the log
# quoting and the XML parse they share with the save store.
file(GLOB PLENKO_TILEMAP_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/plenko/tilemap/internal/*.cpp)
# Not the drawing and reloading side, which needs GL and the engine.
list(FILTER PLENKO_TILEMAP_SOURCES EXCLUDE REGEX "/(paddedtiles|tilesettexture|tilemapstate|tilelayerdraw|mapreloads)\\.cpp$")
foreach(target test_tilemap_realmaps test_tilemap_mapformats test_tilemap_malformedmaps)
    if(TARGET ${target})
        target_sources(${target} PRIVATE ${PLENKO_TILEMAP_SOURCES}
            ${PROJECT_SOURCE_DIR}/plenko/base/internal/logtext.cpp
            ${PROJECT_SOURCE_DIR}/plenko/base/internal/regularfile.cpp
            ${PROJECT_SOURCE_DIR}/plenko/storage/internal/savefiletext.cpp)
        target_link_libraries(${target} PRIVATE PkgConfig::TINYXML PkgConfig::ZLIB nlohmann_json::nlohmann_json)
        # Maps made in the editor, kept beside the repository (not in it).
        target_compile_definitions(${target} PRIVATE
            PLENKO_SHARED_MAPS_DIR="${PROJECT_SOURCE_DIR}/../shared/tiled-maps")
    endif()
endforeach()

# The drawing tests write their tilesets' pictures and read the editor's
# (libpng); the real maps are read from beside the repository.
foreach(target test_tilemap_tilemapdraw test_tilemap_realmapsdraw test_tilemap_tilemapreload)
    if(TARGET ${target})
        target_link_libraries(${target} PRIVATE PkgConfig::PNG)
        target_compile_definitions(${target} PRIVATE
            PLENKO_SHARED_MAPS_DIR="${PROJECT_SOURCE_DIR}/../shared/tiled-maps")
    endif()
endforeach()

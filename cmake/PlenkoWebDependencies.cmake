# The browser build's dependencies: GLFW and GL come with emscripten (its
# GLFW 3 and its emulation of fixed-function GL over WebGL); the rest are
# Debian's sources built with emcc by scripts/build-web.sh into
# PLENKO_WEB_PREFIX. The targets carry the desktop's names, so everything
# that links them links the same way in both builds.
set(PLENKO_WEB_PREFIX "$ENV{HOME}/.cache/plenko-web/prefix" CACHE PATH
    "Where scripts/build-web.sh installed the libraries built with emcc")
set(THREADS_PREFER_PTHREAD_FLAG OFF)
add_library(Threads::Threads INTERFACE IMPORTED)

function(plenko_web_library name)
    add_library(${name} INTERFACE IMPORTED)
    set(libraries)
    foreach(library ${ARGN})
        list(APPEND libraries ${PLENKO_WEB_PREFIX}/lib/lib${library}.a)
    endforeach()
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libraries}"
        INTERFACE_INCLUDE_DIRECTORIES "${PLENKO_WEB_PREFIX}/include;${PLENKO_WEB_PREFIX}/include/freetype2")
endfunction()

plenko_web_library(PkgConfig::ZLIB z)
plenko_web_library(PkgConfig::PNG png16 z)
plenko_web_library(PkgConfig::FREETYPE freetype)
plenko_web_library(PkgConfig::JPEG jpeg)
plenko_web_library(PkgConfig::XXHASH xxhash)
plenko_web_library(PkgConfig::TINYXML tinyxml)
set_property(TARGET PkgConfig::TINYXML APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS TIXML_USE_STL)
add_library(PkgConfig::GLFW3 INTERFACE IMPORTED)
set_target_properties(PkgConfig::GLFW3 PROPERTIES INTERFACE_LINK_OPTIONS "-sUSE_GLFW=3;-sLEGACY_GL_EMULATION=1")
add_library(PkgConfig::GLDEPS INTERFACE IMPORTED)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${PLENKO_WEB_PREFIX}/include")

# The engine reports a bad JSON file or a full disk by catching, as on the
# desktop; emscripten leaves catching off unless asked.
add_compile_options(-sDISABLE_EXCEPTION_CATCHING=0)
add_link_options(-sDISABLE_EXCEPTION_CATCHING=0 -sALLOW_MEMORY_GROWTH=1 -sFETCH=1)

set(PLENKO_DEPENDENCY_TARGETS
    PkgConfig::GLFW3 PkgConfig::GLDEPS PkgConfig::FREETYPE PkgConfig::PNG PkgConfig::JPEG
    PkgConfig::XXHASH PkgConfig::TINYXML PkgConfig::ZLIB)
# libcurl's headers only, for the request's handle that the browser's
# client never makes (it sends with fetch).
set(PLENKO_LOADED_LATER_INCLUDE_DIRS ${PLENKO_WEB_PREFIX}/include/curl-headers)
set(PLENKO_LOADED_LATER_DEFINITIONS PLENKO_CURL_LIBRARY="libcurl.so.4")

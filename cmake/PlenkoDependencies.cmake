# Every dependency comes from Debian's -dev packages, found through pkg-config.
if(EMSCRIPTEN)
    include(${CMAKE_CURRENT_LIST_DIR}/PlenkoWebDependencies.cmake)
    return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(GLFW3 REQUIRED IMPORTED_TARGET glfw3)
pkg_check_modules(GLDEPS REQUIRED IMPORTED_TARGET gl glu glut)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(XXHASH REQUIRED IMPORTED_TARGET libxxhash)
pkg_check_modules(TINYXML REQUIRED IMPORTED_TARGET tinyxml)
# Tile layers' compressed data.
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(SDLMIXER REQUIRED IMPORTED_TARGET SDL2_mixer sdl2)

set(PLENKO_DEPENDENCY_TARGETS
    PkgConfig::GLFW3 PkgConfig::GLDEPS PkgConfig::FREETYPE PkgConfig::PNG PkgConfig::JPEG
    PkgConfig::XXHASH PkgConfig::TINYXML PkgConfig::ZLIB)

# libcurl and SDL_mixer bring dozens of libraries of their own (TLS,
# Kerberos, LDAP; codecs, sound servers, GLib): the engine opens them when
# they are first used rather than linking them, so no game waits for them
# before its first frame. Only their headers are needed at build time, and
# their file names as the dynamic loader knows them.
set(PLENKO_CURL_LIBRARY "libcurl.so.4" CACHE STRING "libcurl's soname, opened by the first HTTP request")
set(PLENKO_SDLMIXER_LIBRARY "libSDL2_mixer-2.0.so.0" CACHE STRING "SDL_mixer's soname, opened with the sound device")
set(PLENKO_SDL_LIBRARY "libSDL2-2.0.so.0" CACHE STRING "SDL's soname, opened when a game first reads the gamepads")
set(PLENKO_LOADED_LATER_INCLUDE_DIRS ${CURL_INCLUDE_DIRS} ${SDLMIXER_INCLUDE_DIRS})
set(PLENKO_LOADED_LATER_DEFINITIONS PLENKO_CURL_LIBRARY="${PLENKO_CURL_LIBRARY}"
    PLENKO_SDLMIXER_LIBRARY="${PLENKO_SDLMIXER_LIBRARY}" PLENKO_SDL_LIBRARY="${PLENKO_SDL_LIBRARY}")

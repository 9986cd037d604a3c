# Every dependency comes from Debian's -dev packages, found through pkg-config.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(GLFW3 REQUIRED IMPORTED_TARGET glfw3)
pkg_check_modules(GLDEPS REQUIRED IMPORTED_TARGET gl glu glut)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(XXHASH REQUIRED IMPORTED_TARGET libxxhash)
pkg_check_modules(TINYXML REQUIRED IMPORTED_TARGET tinyxml)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(SDLMIXER REQUIRED IMPORTED_TARGET SDL2_mixer sdl2)

set(PLENKO_DEPENDENCY_TARGETS
    PkgConfig::GLFW3 PkgConfig::GLDEPS PkgConfig::FREETYPE PkgConfig::PNG PkgConfig::JPEG
    PkgConfig::XXHASH PkgConfig::TINYXML PkgConfig::CURL PkgConfig::SDLMIXER)

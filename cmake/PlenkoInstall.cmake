include(CMakePackageConfigHelpers)

install(TARGETS Plenko EXPORT PlenkoTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Public headers keep their layout under include/plenko; internal ones stay
# out, and so does devtools/, which is internal throughout.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/plenko/
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/plenko
    FILES_MATCHING PATTERN "*.h"
    PATTERN "internal" EXCLUDE
    PATTERN "devtools" EXCLUDE)

install(EXPORT PlenkoTargets
    NAMESPACE Plenko::
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Plenko)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/PlenkoConfig.cmake.in
    ${CMAKE_BINARY_DIR}/PlenkoConfig.cmake
    INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Plenko)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/PlenkoConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/PlenkoConfig.cmake ${CMAKE_BINARY_DIR}/PlenkoConfigVersion.cmake
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Plenko)

file(RELATIVE_PATH PLENKO_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
configure_file(${PROJECT_SOURCE_DIR}/cmake/plenko.pc.in ${CMAKE_BINARY_DIR}/plenko.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/plenko.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The API reference: `cmake --build <build> --target docs` runs Doxygen over
# the public headers and writes HTML to <build>/docs/html. Doxygen fails the
# target on any warning, so a public declaration without a comment fails it.
find_package(Doxygen)
if(NOT DOXYGEN_FOUND)
    message(STATUS "Doxygen not found: no docs target")
    return()
endif()

set(PLENKO_DOCS_DIR ${CMAKE_BINARY_DIR}/docs)
configure_file(${PROJECT_SOURCE_DIR}/docs/Doxyfile.in ${PLENKO_DOCS_DIR}/Doxyfile @ONLY)

set(PLENKO_DOCS_INPUTS ${PLENKO_HEADERS} ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/architecture.md)
list(FILTER PLENKO_DOCS_INPUTS EXCLUDE REGEX "/internal/")

# The stamp is written only when Doxygen succeeds, so a failed run is
# repeated by the next build, and an unchanged tree is not run again.
add_custom_command(OUTPUT ${PLENKO_DOCS_DIR}/docs.stamp
    COMMAND Doxygen::doxygen ${PLENKO_DOCS_DIR}/Doxyfile
    COMMAND ${CMAKE_COMMAND} -E touch ${PLENKO_DOCS_DIR}/docs.stamp
    DEPENDS ${PLENKO_DOCS_INPUTS} ${PLENKO_DOCS_DIR}/Doxyfile
    WORKING_DIRECTORY ${PLENKO_DOCS_DIR}
    COMMENT "API reference in ${PLENKO_DOCS_DIR}/html"
    VERBATIM)
add_custom_target(docs DEPENDS ${PLENKO_DOCS_DIR}/docs.stamp)

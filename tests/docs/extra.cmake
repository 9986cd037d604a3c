# The API reference builds without a single Doxygen warning, so a public
# declaration added without a comment fails the suite. Once per tree: the
# sanitizer builds compile the same headers.
if(TARGET docs AND NOT PLENKO_SANITIZE)
    add_test(NAME docs.reference COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target docs)
    set_tests_properties(docs.reference PROPERTIES TIMEOUT 120)
endif()

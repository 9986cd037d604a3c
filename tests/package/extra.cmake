add_test(NAME package.exports
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/check-exports.sh $<TARGET_FILE:Plenko> ${PROJECT_SOURCE_DIR})
if(NOT PLENKO_SANITIZE)
    add_test(NAME package.install_and_use
        COMMAND ${CMAKE_CURRENT_LIST_DIR}/package-check.sh ${CMAKE_BINARY_DIR} ${PROJECT_SOURCE_DIR})
    set_tests_properties(package.install_and_use PROPERTIES TIMEOUT 300)
endif()

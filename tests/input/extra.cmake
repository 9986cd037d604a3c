# The input tests drive the pointer of their own X server through XTest.
if(TARGET test_input_eventdispatcher)
    if(NOT TARGET PkgConfig::PLENKO_XTEST)
        pkg_check_modules(PLENKO_XTEST REQUIRED IMPORTED_TARGET x11 xtst)
    endif()
    target_link_libraries(test_input_eventdispatcher PRIVATE PkgConfig::PLENKO_XTEST)
endif()

# The input tests drive the pointer of their own X server through XTest.
pkg_check_modules(PLENKO_XTEST REQUIRED IMPORTED_TARGET x11 xtst)
target_link_libraries(test_input_eventdispatcher PRIVATE PkgConfig::PLENKO_XTEST)

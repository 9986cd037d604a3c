# Every fuzz target's committed corpus (fuzz/corpus/<target>, grown and
# minimised by the fuzzers) is replayed through the same harness code, built
# here without libFuzzer: one CTest entry per target, run under
# AddressSanitizer in the sanitizer build. No window or display is needed.
# A fuzzer build instruments the library for libFuzzer, which these plain
# programs do not link; there the fuzz targets replay files themselves.
if(PLENKO_THREAD_TESTS_ONLY OR PLENKO_BUILD_FUZZERS)
    return()
endif()
include(${PROJECT_SOURCE_DIR}/fuzz/harnesses.cmake)
foreach(target ${PLENKO_FUZZ_TARGETS})
    set(name fuzz_replay_${target})
    plenko_fuzz_harness(${name} ${target} ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
    add_test(NAME fuzz.${target}_corpus COMMAND ${name} ${PROJECT_SOURCE_DIR}/fuzz/corpus/${target})
    set_tests_properties(fuzz.${target}_corpus PROPERTIES
        ENVIRONMENT "${PLENKO_SANITIZER_ENVIRONMENT}"
        TIMEOUT 300)
endforeach()

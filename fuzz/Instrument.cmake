# The fuzzing harnesses are built in the test tree (clang, AddressSanitizer and UBSan) and link
# the very libraries the tests use. Those libraries of the readers carry libFuzzer's coverage
# instrumentation (no libFuzzer main of their own); libFuzzer comes with clang only.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VELMORA_FUZZ needs clang (CMAKE_CXX_COMPILER=clang++), "
                        "not ${CMAKE_CXX_COMPILER_ID}")
endif()
if(NOT VELMORA_SANITIZE)
    message(FATAL_ERROR "VELMORA_FUZZ needs VELMORA_SANITIZE=ON: the harnesses look for memory "
                        "errors and undefined behaviour")
endif()
foreach(library velmora_platform velmora_core)
    target_compile_options(${library} PRIVATE -fsanitize=fuzzer-no-link)
endforeach()

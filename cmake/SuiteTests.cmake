# One CTest entry per GoogleTest suite (TEST_F's first argument), not per test case: a test
# program starts once for a whole suite, yet a failure still names its suite in CTest's summary
# and its test cases in the output. The suites are listed when CTest starts, from the built
# program, so a new suite needs no edit here.
#
#   velmora_add_suite_tests(TARGET <program> LABEL <label> [TIMEOUT <s>] [RESOURCE_LOCK <name>]
#                           [SKIP_RETURN_CODE <code>] [DISABLED_SUITES <suite>...])
# DISABLED_SUITES are listed by CTest as not run (disabled), never silently dropped.

function(velmora_add_suite_tests)
    cmake_parse_arguments(arg "" "TARGET;LABEL;TIMEOUT;RESOURCE_LOCK;SKIP_RETURN_CODE"
                          "DISABLED_SUITES" ${ARGN})
    if(NOT arg_TIMEOUT)
        set(arg_TIMEOUT 600)
    endif()
    set(properties "LABELS;${arg_LABEL};TIMEOUT;${arg_TIMEOUT}")
    if(arg_RESOURCE_LOCK)
        list(APPEND properties RESOURCE_LOCK ${arg_RESOURCE_LOCK})
    endif()
    if(arg_SKIP_RETURN_CODE)
        list(APPEND properties SKIP_RETURN_CODE ${arg_SKIP_RETURN_CODE})
    endif()
    # A cross-built program runs through the emulator (Wine for the Windows build), both when
    # it lists its suites and when it runs them.
    set(runner "")
    foreach(part IN LISTS CMAKE_CROSSCOMPILING_EMULATOR)
        string(APPEND runner "\"${part}\" ")
    endforeach()
    set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${arg_TARGET}_suites.cmake)
    file(GENERATE OUTPUT ${include_file} CONTENT "\
set(program \"$<TARGET_FILE:${arg_TARGET}>\")
set(disabled \"${arg_DISABLED_SUITES}\")
execute_process(COMMAND ${runner}\"\${program}\" --gtest_list_tests OUTPUT_VARIABLE listing
                RESULT_VARIABLE status TIMEOUT 120)
if(NOT status EQUAL 0)
    # A program that cannot even list its tests must turn red, not vanish from the run.
    add_test(${arg_TARGET}.listing ${runner}\"\${program}\" --gtest_list_tests)
    set_tests_properties(${arg_TARGET}.listing PROPERTIES ${properties})
    return()
endif()
string(REPLACE \"\\r\" \"\" listing \"\${listing}\")
string(REPLACE \"\\n\" \";\" lines \"\${listing}\")
foreach(line IN LISTS lines)
    if(line MATCHES \"^([^ #][^ ]*)\\\\.\")
        set(suite \"\${CMAKE_MATCH_1}\")
        add_test(\"${arg_TARGET}:\${suite}\" ${runner}\"\${program}\" \"--gtest_filter=\${suite}.*\"
                 --gtest_brief=1)
        set_tests_properties(\"${arg_TARGET}:\${suite}\" PROPERTIES ${properties})
        list(FIND disabled \"\${suite}\" at)
        if(NOT at EQUAL -1)
            set_tests_properties(\"${arg_TARGET}:\${suite}\" PROPERTIES DISABLED TRUE)
        endif()
    endif()
endforeach()
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

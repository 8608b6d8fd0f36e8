# Joins the parts of the manual page into one and fills in the version and date. A command's part
# (commands/NAME.roff) begins with @VELMORA_SYNOPSIS@: its heading comes from the built program
# ("velmora --synopsis NAME"), out of the same table of options the program parses, so that the
# page shows what the program accepts.
#   cmake -DOUTPUT=... -DPARTS=a;b;c -DVELMORA=... -DPROJECT_VERSION=... -DVELMORA_RELEASE_DATE=...
#         -P AssembleManual.cmake
# A program built with the address sanitizer must not fail the build over a leak at exit.
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
set(text "")
foreach(part ${PARTS})
    file(READ ${part} piece)
    get_filename_component(folder ${part} DIRECTORY)
    get_filename_component(folder ${folder} NAME)
    set(VELMORA_SYNOPSIS "")
    if(folder STREQUAL "commands")
        get_filename_component(command ${part} NAME_WE)
        execute_process(COMMAND ${VELMORA} --synopsis ${command}
                        OUTPUT_VARIABLE VELMORA_SYNOPSIS OUTPUT_STRIP_TRAILING_WHITESPACE
                        COMMAND_ERROR_IS_FATAL ANY)
    endif()
    string(CONFIGURE "${piece}" piece @ONLY)
    string(APPEND text "${piece}")
endforeach()
file(WRITE ${OUTPUT} "${text}")

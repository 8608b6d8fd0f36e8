# Joins the parts of the manual page into one and fills in the version and date.
#   cmake -DOUTPUT=... -DPARTS=a;b;c -DPROJECT_VERSION=... -DVELMORA_RELEASE_DATE=... -P AssembleManual.cmake
set(text "")
foreach(part ${PARTS})
    file(READ ${part} piece)
    string(APPEND text "${piece}")
endforeach()
string(CONFIGURE "${text}" text @ONLY)
file(WRITE ${OUTPUT} "${text}")

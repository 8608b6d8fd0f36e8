# velmora_zip_deps      minizip and libdeflate (the ZIP save and its check)
# velmora_platform_deps what the operating-system services link
# velmora_desktop_deps  what the desktop session's services link
add_library(velmora_zip_deps INTERFACE)
add_library(velmora_platform_deps INTERFACE)
add_library(velmora_desktop_deps INTERFACE)

if(WIN32)
    # Built for MinGW from Debian's sources into one prefix (scripts/lib/windows.sh), which the
    # toolchain file puts on the search path.
    find_path(VELMORA_MINIZIP_INCLUDE minizip/zip.h REQUIRED)
    find_library(VELMORA_MINIZIP_LIB NAMES minizip REQUIRED)
    find_path(VELMORA_DEFLATE_INCLUDE libdeflate.h REQUIRED)
    find_library(VELMORA_DEFLATE_LIB NAMES deflate libdeflate REQUIRED)
    # Imported targets, so that the linker meets zlib after minizip, which needs it.
    add_library(velmora_minizip STATIC IMPORTED)
    set_target_properties(velmora_minizip PROPERTIES IMPORTED_LOCATION ${VELMORA_MINIZIP_LIB}
        INTERFACE_INCLUDE_DIRECTORIES ${VELMORA_MINIZIP_INCLUDE} INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
    add_library(velmora_deflate STATIC IMPORTED)
    set_target_properties(velmora_deflate PROPERTIES IMPORTED_LOCATION ${VELMORA_DEFLATE_LIB}
        INTERFACE_INCLUDE_DIRECTORIES ${VELMORA_DEFLATE_INCLUDE})
    target_link_libraries(velmora_zip_deps INTERFACE velmora_minizip velmora_deflate)
    # DPAPI, the registry, shell links and known folders, the version of the shell's helpers.
    target_link_libraries(velmora_platform_deps INTERFACE crypt32 advapi32 shell32 ole32 uuid
                                                          shlwapi userenv)
    target_link_libraries(velmora_desktop_deps INTERFACE user32)
    # Version 0x0A00: the Windows 10 API, which Qt 6 itself requires.
    add_compile_definitions(WINVER=0x0A00 _WIN32_WINNT=0x0A00 UNICODE _UNICODE NOMINMAX
                            WIN32_LEAN_AND_MEAN)
else()
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
    pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb xcb-keysyms)
    pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
    pkg_check_modules(DEFLATE REQUIRED IMPORTED_TARGET libdeflate)
    target_link_libraries(velmora_zip_deps INTERFACE PkgConfig::MINIZIP PkgConfig::DEFLATE)
    target_link_libraries(velmora_platform_deps INTERFACE PkgConfig::SODIUM)
    target_link_libraries(velmora_desktop_deps INTERFACE PkgConfig::XCB)
endif()

# Installation into the usual Debian places and the .deb package built from them with CPack.
#
#   /usr/bin/velmora                                        the program
#   /usr/share/applications/<id>.desktop                    the application-menu entry
#   /usr/share/metainfo/<id>.metainfo.xml                   AppStream metadata
#   /usr/share/icons/hicolor/{scalable,NxN}/apps/<id>.*     the icon, SVG and PNG sizes
#   /usr/share/man/man1/velmora.1.gz                        the manual page
#   /usr/share/bash-completion/completions/velmora          completion of commands and options
#   /usr/share/doc/velmora/{copyright,changelog.gz}         the copyright file and the changelog
#
# `scripts/package` configures a Release tree, builds it and runs CPack; the package's
# dependencies are computed from the binary by dpkg-shlibdeps.

include(GNUInstallDirs)

set(VELMORA_HOMEPAGE "https://velmora.org" CACHE STRING "The program's web page")
set(VELMORA_SCREENSHOT_URL "${VELMORA_HOMEPAGE}/screenshot.png" CACHE STRING "The screenshot the metadata refers to")
set(VELMORA_MAINTAINER "Velmora <packages@velmora.org>" CACHE STRING "The package's maintainer")

set(VELMORA_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(VELMORA_ICON_SVG ${PROJECT_SOURCE_DIR}/resources/icons/velmora.svg)
set(VELMORA_DATA_DIR ${PROJECT_BINARY_DIR}/packaging)
# The icon sizes desktops look for in the hicolor theme.
set(VELMORA_ICON_SIZES 16 22 24 32 48 64 128 256)

find_program(GZIP_PROGRAM gzip REQUIRED)
find_program(RSVG_CONVERT_PROGRAM rsvg-convert REQUIRED)

# The release date in the form the Debian changelog wants.
execute_process(COMMAND date -u -R -d "${VELMORA_RELEASE_DATE}"
                OUTPUT_VARIABLE VELMORA_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)

configure_file(${VELMORA_PACKAGING_DIR}/${VELMORA_APP_ID}.metainfo.xml.in
               ${VELMORA_DATA_DIR}/${VELMORA_APP_ID}.metainfo.xml @ONLY)
set(CPACK_PACKAGE_CONTACT "${VELMORA_MAINTAINER}")
configure_file(${VELMORA_PACKAGING_DIR}/changelog.in ${VELMORA_DATA_DIR}/changelog @ONLY)

# The manual page: its beginning, one file per command in name order (each headed by the
# program's own synopsis of the command), and its end.
file(GLOB VELMORA_MAN_COMMANDS CONFIGURE_DEPENDS ${VELMORA_PACKAGING_DIR}/man/commands/*.roff)
list(SORT VELMORA_MAN_COMMANDS)
set(VELMORA_MAN_PARTS ${VELMORA_PACKAGING_DIR}/man/velmora.1.in ${VELMORA_MAN_COMMANDS}
    ${VELMORA_PACKAGING_DIR}/man/velmora-end.1)
add_custom_command(
    OUTPUT ${VELMORA_DATA_DIR}/velmora.1
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${VELMORA_DATA_DIR}/velmora.1 "-DPARTS=${VELMORA_MAN_PARTS}"
            -DVELMORA=$<TARGET_FILE:velmora> -DPROJECT_VERSION=${PROJECT_VERSION}
            -DVELMORA_RELEASE_DATE=${VELMORA_RELEASE_DATE}
            -P ${PROJECT_SOURCE_DIR}/cmake/AssembleManual.cmake
    DEPENDS ${VELMORA_MAN_PARTS} ${PROJECT_SOURCE_DIR}/cmake/AssembleManual.cmake velmora
    COMMENT "Manual page velmora.1"
    VERBATIM)

# Debian wants documentation compressed with gzip -9 and no time stamp in the header.
set(VELMORA_GZIPPED)
foreach(pair "velmora.1;velmora.1.gz" "changelog;changelog.gz")
    list(GET pair 0 plain)
    list(GET pair 1 packed)
    add_custom_command(
        OUTPUT ${VELMORA_DATA_DIR}/${packed}
        COMMAND ${GZIP_PROGRAM} -9nc ${VELMORA_DATA_DIR}/${plain} > ${VELMORA_DATA_DIR}/${packed}
        DEPENDS ${VELMORA_DATA_DIR}/${plain}
        VERBATIM)
    list(APPEND VELMORA_GZIPPED ${VELMORA_DATA_DIR}/${packed})
endforeach()

# PNG icons are rendered from the one SVG rather than kept as binaries in the repository.
set(VELMORA_ICON_PNGS)
foreach(size ${VELMORA_ICON_SIZES})
    set(png ${VELMORA_DATA_DIR}/icons/${size}x${size}/${VELMORA_APP_ID}.png)
    add_custom_command(
        OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${VELMORA_DATA_DIR}/icons/${size}x${size}
        COMMAND ${RSVG_CONVERT_PROGRAM} --width ${size} --height ${size} --keep-aspect-ratio
                --output ${png} ${VELMORA_ICON_SVG}
        DEPENDS ${VELMORA_ICON_SVG}
        VERBATIM)
    list(APPEND VELMORA_ICON_PNGS ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

add_custom_target(velmora_package_data ALL DEPENDS ${VELMORA_DATA_DIR}/velmora.1 ${VELMORA_GZIPPED}
                                                   ${VELMORA_ICON_PNGS})

install(TARGETS velmora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${VELMORA_PACKAGING_DIR}/${VELMORA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VELMORA_DATA_DIR}/${VELMORA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${VELMORA_ICON_SVG} RENAME ${VELMORA_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${VELMORA_DATA_DIR}/velmora.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${VELMORA_PACKAGING_DIR}/velmora.bash-completion RENAME velmora
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${VELMORA_PACKAGING_DIR}/copyright ${VELMORA_DATA_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/velmora)
if(EXISTS ${VELMORA_PACKAGING_DIR}/lintian-overrides)
    install(FILES ${VELMORA_PACKAGING_DIR}/lintian-overrides RENAME velmora
            DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides)
endif()

# The package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "запуск и обслуживание информационных баз 1С:Предприятия 8")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELMORA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VELMORA_HOMEPAGE}")
# The extended description (CPack puts the summary above it), in lines that fit the 80 columns
# of package tools.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Velmora читает списки информационных баз платформы 1С:Предприятие 8\n"
    "поколений 8.1, 8.2 и 8.3 и показывает их деревьями с избранным, историей\n"
    "запусков и удалёнными конфигурациями. Из окна база запускается в режиме\n"
    "1С:Предприятие или Конфигуратор с сохранёнными (защищёнными) паролями и\n"
    "ключами запуска; программа очищает кэш платформы, живёт в области\n"
    "уведомлений и ведёт журнал событий. Команды velmora list и velmora run\n"
    "работают без окна.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own texts in Russian and the opener of folders and web pages are not libraries the binary
# links, so dpkg-shlibdeps cannot find them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

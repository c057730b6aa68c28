# SPDX-FileCopyrightText: 2026 the hexagram authors
# SPDX-License-Identifier: MIT

# Installation and the Debian package: the programs, the desktop entry, the
# icon and the AppStream metadata, where a Linux desktop looks for them under
# the prefix. Included at the end of the top-level CMakeLists.txt, so every
# program target exists by then.
include(GNUInstallDirs)

# The application's id names the desktop entry, the icon and the metadata.
set(HEXAGRAM_APP_ID org.hexagram.Hexagram)

install(TARGETS hexagram RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET hexagram-render)
    install(TARGETS hexagram-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES data/${HEXAGRAM_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/${HEXAGRAM_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES data/${HEXAGRAM_APP_ID}.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The manual pages and the changelog go compressed, as Debian keeps them.
# gzip -n leaves out the file's name and time, so the same sources always
# give the same bytes.
find_program(HEXAGRAM_GZIP gzip REQUIRED)
set(HEXAGRAM_COMPRESSED_DOCS)
function(hexagram_gzip source output)
    add_custom_command(OUTPUT ${output}
        COMMAND sh -c "\"$0\" -9nc \"$1\" >\"$2\"" ${HEXAGRAM_GZIP} ${source} ${output}
        DEPENDS ${source}
        COMMENT "Compressing ${source}"
        VERBATIM)
    set(HEXAGRAM_COMPRESSED_DOCS ${HEXAGRAM_COMPRESSED_DOCS} ${output} PARENT_SCOPE)
endfunction()

set(HEXAGRAM_DOC_BUILD_DIR ${PROJECT_BINARY_DIR}/doc)
file(MAKE_DIRECTORY ${HEXAGRAM_DOC_BUILD_DIR}/man)
foreach(page hexagram.1 hexagram-render.1)
    hexagram_gzip(${PROJECT_SOURCE_DIR}/docs/man/${page} ${HEXAGRAM_DOC_BUILD_DIR}/man/${page}.gz)
    install(FILES ${HEXAGRAM_DOC_BUILD_DIR}/man/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
# The project's changelog, in Debian's format: a package whose version has no
# Debian revision keeps it as changelog.gz.
hexagram_gzip(${PROJECT_SOURCE_DIR}/packaging/changelog ${HEXAGRAM_DOC_BUILD_DIR}/changelog.gz)
add_custom_target(hexagram_docs ALL DEPENDS ${HEXAGRAM_COMPRESSED_DOCS})

# The copyright file in Debian's machine-readable format, with the licence's
# terms from LICENSE (its title and holder are in the file's own fields), each
# line indented by one space and empty lines written as " .", as that format
# wants.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE HEXAGRAM_MIT_TEXT)
string(FIND "${HEXAGRAM_MIT_TEXT}" "Permission is hereby granted" HEXAGRAM_MIT_START)
if(HEXAGRAM_MIT_START LESS 0)
    message(FATAL_ERROR "LICENSE does not hold the MIT licence's terms")
endif()
string(SUBSTRING "${HEXAGRAM_MIT_TEXT}" ${HEXAGRAM_MIT_START} -1 HEXAGRAM_MIT_TEXT)
string(STRIP "${HEXAGRAM_MIT_TEXT}" HEXAGRAM_MIT_TEXT)
string(REPLACE "\n\n" "\n.\n" HEXAGRAM_MIT_TEXT "${HEXAGRAM_MIT_TEXT}")
string(REPLACE "\n" "\n " HEXAGRAM_MIT_TEXT " ${HEXAGRAM_MIT_TEXT}")
file(READ ${PROJECT_SOURCE_DIR}/packaging/copyright.in HEXAGRAM_COPYRIGHT)
string(REGEX REPLACE "^(#[^\n]*\n)+" "" HEXAGRAM_COPYRIGHT "${HEXAGRAM_COPYRIGHT}")
file(CONFIGURE OUTPUT ${HEXAGRAM_DOC_BUILD_DIR}/copyright CONTENT "${HEXAGRAM_COPYRIGHT}" @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/packaging/copyright.in)
install(FILES ${HEXAGRAM_DOC_BUILD_DIR}/copyright ${HEXAGRAM_DOC_BUILD_DIR}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})

# `cpack -G DEB` in a build directory makes hexagram_<version>_<arch>.deb.
set(HEXAGRAM_MAINTAINER "hexagram developers <hexagram@example.org>"
    CACHE STRING "Maintainer named in the Debian package: Name <address>")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hexagram)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "hexagram developers")
set(CPACK_PACKAGE_CONTACT ${HEXAGRAM_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "recursive six-pointed-star fractal drawn with OpenGL")
# Debian wants the long description in lines of under 80 columns, and an
# empty line between paragraphs, which CPack writes as " .".
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Hexagram draws a six-pointed star that repeats itself: each point of the"
    "star carries a star one third of its size, down to seven levels deep."
    "Change the depth, draw the triangles outlined or filled, shade each level"
    "by its depth and pick the colour: the figure is redrawn at once."
    ""
    "The package also holds hexagram-render, which writes the same picture to"
    "a file without opening a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${HEXAGRAM_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# Whatever the umask of the one who builds: directories 0755, and the control
# files 0644 as dpkg makes them.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# dpkg-shlibdeps (from dpkg-dev) names the Qt and GL runtime packages the
# programs link, with the versions they need.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's Wayland platform, so that hexagram runs natively on a Wayland desktop;
# without it Qt falls back to X11 through Xwayland. Qt's translations, so
# that its dialogs speak the panel's Russian; without them they are English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")
include(CPack)

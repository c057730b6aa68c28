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

# `cpack -G DEB` in a build directory makes hexagram_<version>_<arch>.deb.
set(HEXAGRAM_MAINTAINER "hexagram developers <hexagram@example.org>"
    CACHE STRING "Maintainer named in the Debian package: Name <address>")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hexagram)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "hexagram developers")
set(CPACK_PACKAGE_CONTACT ${HEXAGRAM_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "recursive six-pointed-star fractal drawn with OpenGL")
# Debian wants the long description in lines of under 80 columns.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Hexagram draws a six-pointed star that repeats itself: each point of the"
    "star carries a star one third of its size, down to seven levels deep."
    "Change the depth, draw the triangles outlined or filled, shade each level"
    "by its depth and pick the colour: the figure is redrawn at once.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${HEXAGRAM_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# dpkg-shlibdeps (from dpkg-dev) names the Qt and GL runtime packages the
# programs link, with the versions they need.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's Wayland platform, so that hexagram runs natively on a Wayland desktop;
# without it Qt falls back to X11 through Xwayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
include(CPack)

# SPDX-FileCopyrightText: 2026 the hexagram authors
# SPDX-License-Identifier: MIT

# Installation: the programs, the desktop entry, the icon, the AppStream
# metadata and the documents, where a Linux desktop looks for them under the
# prefix; the Debian package (debian/) installs the same tree. Included at the end of the top-level CMakeLists.txt, so every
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

# hexagram-render's shell completion, where bash-completion loads a command's
# own on demand (pkg-config --variable=completionsdir bash-completion) and
# where zsh keeps the completions its system's packages bring (Debian's
# vendor-completions, on zsh's fpath).
if(TARGET hexagram-render)
    install(FILES data/completions/hexagram-render
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
    install(FILES data/completions/_hexagram-render
        DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
endif()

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
# The changelog and the copyright file are the Debian package's own, one
# copy of each: the changelog compressed as a package whose version has no
# Debian revision keeps it, the copyright file as it is (Debian's
# machine-readable format, with the licences' terms).
hexagram_gzip(${PROJECT_SOURCE_DIR}/debian/changelog ${HEXAGRAM_DOC_BUILD_DIR}/changelog.gz)
add_custom_target(hexagram_docs ALL DEPENDS ${HEXAGRAM_COMPRESSED_DOCS})
install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright ${HEXAGRAM_DOC_BUILD_DIR}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})

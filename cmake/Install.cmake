# Installation and the Debian package. The application folder is installed
# whole under lib/vantrel-splitter/ and the program is reached through a
# relative link in bin/, so the prefix can be moved or chosen freely:
#   cmake --install build --prefix /some/where
#   (cd build && cpack -G DEB)

set(VANTREL_APP_INSTALL_DIR lib/vantrel-splitter)

install(TARGETS vantrel-splitter RUNTIME DESTINATION ${VANTREL_APP_INSTALL_DIR})
install(TARGETS wmaspi wmaspi-exactcut RUNTIME DESTINATION ${VANTREL_APP_INSTALL_DIR})
# What lives beside the program (Profiles/, Preferences.ini, the help) comes
# from the sources: the built folder holds whatever a developer's own runs
# have saved into it.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${VANTREL_APP_INSTALL_DIR})

file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
file(CREATE_LINK ../${VANTREL_APP_INSTALL_DIR}/vantrel-splitter
     ${CMAKE_BINARY_DIR}/packaging/vantrel-splitter SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/packaging/vantrel-splitter DESTINATION bin)

# The desktop's view of the program: menu entry, metainfo and icon.
# The id names the program after itself; no web address is implied by it.
set(VANTREL_APP_ID org.vantrel.Splitter)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${VANTREL_APP_ID}.desktop
        DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${VANTREL_APP_ID}.metainfo.xml
        DESTINATION share/metainfo)

set(icon_source ${CMAKE_SOURCE_DIR}/assets/icons/vantrel-splitter.svg)
install(FILES ${icon_source} DESTINATION share/icons/hicolor/scalable/apps)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(icon_pngs)
foreach(size 48 256)
  set(png ${CMAKE_BINARY_DIR}/packaging/icons/${size}/vantrel-splitter.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging/icons/${size}
    COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${icon_source}
    DEPENDS ${icon_source}
    COMMENT "Rendering the ${size} px icon")
  list(APPEND icon_pngs ${png})
  install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(icons ALL DEPENDS ${icon_pngs})

# Debian requires a maintainer with a mail address; whoever builds a package
# for others names theirs. The default's .invalid domain (RFC 2606) can never
# reach anyone, so it claims no address that is not ours.
set(VANTREL_MAINTAINER "Vantrel <maintainer@vantrel.invalid>" CACHE STRING
    "Maintainer of the Debian package: Name <address>")

# The licence, the history and the manual page, where Debian keeps them for
# every package. The changelog and the page are compressed without a time
# stamp (gzip -9n), so that the package is the same from every build.
set(VANTREL_DOC_DIR share/doc/vantrel-splitter)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/debian/copyright DESTINATION ${VANTREL_DOC_DIR})
configure_file(${CMAKE_SOURCE_DIR}/packaging/debian/changelog.in
               ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/vantrel-splitter.1
               ${CMAKE_BINARY_DIR}/packaging/vantrel-splitter.1 COPYONLY)
find_program(GZIP gzip REQUIRED)
set(compressed_docs)
foreach(doc changelog vantrel-splitter.1)
  set(plain ${CMAKE_BINARY_DIR}/packaging/${doc})
  add_custom_command(OUTPUT ${plain}.gz
    COMMAND ${GZIP} -9nkf ${plain}
    DEPENDS ${plain}
    COMMENT "Compressing ${doc}")
  list(APPEND compressed_docs ${plain}.gz)
endforeach()
add_custom_target(compressed-docs ALL DEPENDS ${compressed_docs})
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${VANTREL_DOC_DIR})
install(FILES ${CMAKE_BINARY_DIR}/packaging/vantrel-splitter.1.gz DESTINATION share/man/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantrel-splitter)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Vantrel)
set(CPACK_PACKAGE_CONTACT "${VANTREL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Cut a marked range of a video into clips")
set(CPACK_PACKAGE_DESCRIPTION
    "Open one video, preview it, mark a start and an end, and cut that range\nout as one clip or into equal sections with ffmpeg and an output profile.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
# Libraries from what the programs link; ffmpeg does the cutting, Qt's
# platform plugins draw the window and xdg-open (xdg-utils) opens the help,
# the web page and the output folder, none of which is linked.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "ffmpeg, qt6-qpa-plugins, xdg-utils")
include(CPack)

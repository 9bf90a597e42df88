# The Debian package: `bash tools/build-deb.sh` configures a release build for
# /usr and runs cpack with these settings. The package's documents (copyright,
# changelog, man page) are installed by every Linux install, so a plain
# `cmake --install` has them too.

set(TAV_PACKAGE_MAINTAINER "Tavelorium <support@${TAV_ORG_DOMAIN}>" CACHE STRING
  "Maintainer of the Debian package: 'Name <address>'")

set(_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/tavelorium-connect)
find_program(TAV_GZIP gzip REQUIRED)
# Debian wants its documents compressed without a time stamp, so the same
# sources give the same bytes.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/deb/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/deb
  COMMAND ${TAV_GZIP} -9nc ${CMAKE_CURRENT_LIST_DIR}/deb/changelog > ${CMAKE_BINARY_DIR}/deb/changelog.gz
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/deb/changelog
  COMMENT "Compressing the changelog")
add_custom_target(tav_deb_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/deb/changelog.gz)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/deb/copyright ${CMAKE_BINARY_DIR}/deb/changelog.gz
        DESTINATION ${_doc_dir})

# dpkg keeps what the administrator changed in /etc across upgrades and
# removes it only on purge: the ufw profile is such a file.
set(_conffiles)
if(IS_ABSOLUTE "${CMAKE_INSTALL_SYSCONFDIR}")
  string(APPEND _conffiles "${CMAKE_INSTALL_SYSCONFDIR}/ufw/applications.d/tavelorium-connect\n")
endif()
file(WRITE ${CMAKE_BINARY_DIR}/deb/conffiles "${_conffiles}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavelorium-connect)
set(CPACK_PACKAGE_VENDOR Tavelorium)
set(CPACK_PACKAGE_CONTACT "${TAV_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TAV_PROJECT_URL}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "desktop companion of the Tavelorium phone app
Tavelorium Connect pairs with the Tavelorium app on an Android phone in the
same local network. It streams a live spectrum of the computer's sound to the
phone, tells it what the desktop's media players are playing, with cover art,
and lets the phone play, pause and skip tracks.")
# The libraries the program links come from dpkg-shlibdeps. What it cannot see:
# cava runs as a child process; the icons need Qt's SVG plugins, which are in
# libqt6svg6 on Debian 12 and in qt6-svg-plugins, a mere recommendation of
# libqt6svg6, on Debian 13 (without them every icon button is blank), although
# the program itself needs none of the library; the font is the system's copy.
# One package serves both releases: it is built on Debian 12, whose Qt library
# names Debian 13's t64 packages still provide.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "cava, qt6-svg-plugins | libqt6svg6, fonts-manrope")
# Qt's own dialogs (file and colour pickers, standard buttons) in the user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/deb/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

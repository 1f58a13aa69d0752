# SPDX-License-Identifier: GPL-3.0-or-later
# A Debian package of the whole install: `cpack -G DEB` in the build tree. Its dependencies
# are computed from the linked libraries by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME dunmarrow)
set(CPACK_PACKAGE_VENDOR Dunmarrow)
set(CPACK_PACKAGE_CONTACT "Dunmarrow <dunmarrow@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "See what takes up the space on your disks")
set(CPACK_PACKAGE_HOMEPAGE_URL "${DUNMARROW_WEBSITE}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Installed with the prefix /usr and DESTDIR, so the autostart entry lands in /etc.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The package holds only files built here; no test programs or benchmarks are installed.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# Wayland sessions without XWayland need Qt's Wayland plugin; Qt's own dialog texts (the
# folder picker's buttons) come in the user's language from its translations.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")
# The autostart entry is configuration: a user's or an administrator's edit (turning it
# off, say) survives an upgrade.
set(_conffiles ${CMAKE_BINARY_DIR}/debian/conffiles)
file(WRITE ${_conffiles} "/etc/xdg/autostart/org.dunmarrow.Dunmarrow.WidgetHost.desktop\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${_conffiles})
set(CPACK_STRIP_FILES ON)
include(CPack)

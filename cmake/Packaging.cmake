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
set(CPACK_STRIP_FILES ON)
include(CPack)

# SPDX-License-Identifier: GPL-3.0-or-later
# `make package`: a Debian package of the installed tree (cpack, DEB), its
# library dependencies computed by dpkg-shlibdeps. The maintainer defaults to
# the project's team; whoever distributes the package may name themselves
# (MD_PACKAGE_MAINTAINER, `make package MAINTAINER="Name <address>"`).
include(GNUInstallDirs)
set(md_team "meterdesk developers <maintainers@meterdesk.invalid>")
set(MD_PACKAGE_MAINTAINER "${md_team}" CACHE STRING "the Debian package's maintainer: Name <address>")
if(MD_PACKAGE_MAINTAINER STREQUAL "")
  set(MD_PACKAGE_MAINTAINER "${md_team}" CACHE STRING "the Debian package's maintainer" FORCE)
endif()
set(md_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${PROJECT_NAME})

# Debian's documentation of a package: its copyright file (the machine-
# readable format) and a changelog, compressed as Debian expects (gzip -9n:
# no name or time stamp inside). The changelog's date is the release's, so
# that the same sources give the same package.
configure_file(${PROJECT_SOURCE_DIR}/data/copyright.in ${CMAKE_BINARY_DIR}/package/copyright @ONLY)
file(WRITE ${CMAKE_BINARY_DIR}/package/changelog
     "${PROJECT_NAME} (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
     "  * Release ${PROJECT_VERSION}.\n\n"
     " -- ${MD_PACKAGE_MAINTAINER}  ${MD_RELEASE_DATE_RFC2822}\n")
execute_process(COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/package/changelog)
install(FILES ${CMAKE_BINARY_DIR}/package/copyright DESTINATION ${md_doc_dir})
install(FILES ${CMAKE_BINARY_DIR}/package/changelog.gz DESTINATION ${md_doc_dir})
install(FILES ${PROJECT_SOURCE_DIR}/data/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${PROJECT_NAME})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_CONTACT "${MD_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop companion for a Bluetooth LE multimeter")
# The long description as Debian shows it: lines of at most 80 characters.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "With meterdesk, a handheld digital multimeter reached through its USB\n"
       "Bluetooth LE dongle shows its display on the desktop; live readings are\n"
       "recorded (trend graph, data list, summary), saved, exported and\n"
       "printed, analysed with an FFT, and the meter's oscilloscope captures\n"
       "and data logger are shown and downloaded. meterdesk-cli offers the same\n"
       "engine on the command line; meterdesk-sim simulates the dongle and the\n"
       "meter.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt finds its display plugins at run time, out of dpkg-shlibdeps' sight.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# xdg-open shows the manual in the desktop's browser; the meter's artwork is
# drawn with the Liberation faces; BlueZ drives the computer's own Bluetooth
# adapter, the link without the dongle.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-liberation, bluez")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

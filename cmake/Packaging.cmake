# `make package`: a Debian package of the installed tree (cpack, DEB), its
# library dependencies computed by dpkg-shlibdeps. Two things only the project
# can give: the maintainer ("Name <address>", MD_PACKAGE_MAINTAINER) and the
# licence (the file LICENSE at the top of the sources, shipped as the
# package's copyright file). Without them the package is not made.
include(GNUInstallDirs)
set(MD_PACKAGE_MAINTAINER "" CACHE STRING "the Debian package's maintainer: Name <address>")
set(md_licence ${PROJECT_SOURCE_DIR}/LICENSE)
set(md_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${PROJECT_NAME})

if(MD_PACKAGE_MAINTAINER AND EXISTS ${md_licence})
  # Debian's documentation of a package: its copyright file and a changelog,
  # compressed as Debian expects (gzip -9n: no name or time stamp inside).
  string(TIMESTAMP md_changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
  file(WRITE ${CMAKE_BINARY_DIR}/package/changelog
       "${PROJECT_NAME} (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
       "  * Release ${PROJECT_VERSION}.\n\n"
       " -- ${MD_PACKAGE_MAINTAINER}  ${md_changelog_date}\n")
  execute_process(COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/package/changelog)
  install(FILES ${md_licence} DESTINATION ${md_doc_dir} RENAME copyright)
  install(FILES ${CMAKE_BINARY_DIR}/package/changelog.gz DESTINATION ${md_doc_dir})
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_CONTACT "${MD_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop companion for a Bluetooth LE multimeter")
# The long description as Debian shows it: lines of at most 80 characters.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "meterdesk connects to a handheld digital multimeter through a USB\n"
       "Bluetooth LE dongle, mirrors the meter's display, records live readings\n"
       "(trend graph, data list, summary), saves, exports and prints them, runs\n"
       "FFT analysis, shows oscilloscope captures and downloads the meter's data\n"
       "logger. meterdesk-cli offers the same engine on the command line;\n"
       "meterdesk-sim simulates the dongle and the meter.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt finds its display plugins at run time, out of dpkg-shlibdeps' sight.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# xdg-open shows the manual in the desktop's browser; the meter's artwork is
# drawn with the Liberation faces.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/PackageRequirements.cmake)
set(CPACK_MD_LICENCE ${md_licence})
include(CPack)

# Read by cpack before it packages: a package needs its maintainer and its
# licence (see Packaging.cmake).
if(CPACK_PACKAGE_CONTACT STREQUAL "")
  message(FATAL_ERROR "No package maintainer: configure with "
                      "-DMD_PACKAGE_MAINTAINER=\"Name <address>\" (make package MAINTAINER=...).")
endif()
if(NOT EXISTS "${CPACK_MD_LICENCE}")
  message(FATAL_ERROR "No licence: ${CPACK_MD_LICENCE} is missing. The package ships it as its "
                      "copyright file.")
endif()

# `cpack` (or the "package" target) builds the installer of the platform the
# tree is built for; the settings of each kind live in a file of their own.
if(UNIX AND NOT APPLE)
  include(${CMAKE_CURRENT_LIST_DIR}/TavPackageDeb.cmake)
elseif(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/TavPackageNsis.cmake)
endif()
include(CPack)

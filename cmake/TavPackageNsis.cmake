# The Windows installer: `cpack -G NSIS` in a Windows build folder (Debian's
# nsis package provides makensis). A machine-wide install under Program
# Files: the program, the DLLs and Qt plugins it imports, translations and
# assets in one folder, cava.exe, one Start menu entry, and an inbound firewall rule for
# the link's UDP port. The uninstaller also removes the start-at-login entry.

# Qt's root folder, from its Core package (…/lib/cmake/Qt6Core).
get_filename_component(_qt_dir "${Qt6Core_DIR}/../../.." ABSOLUTE)
find_program(TAV_OBJDUMP NAMES ${TAV_MINGW_TRIPLET}-objdump objdump
  DOC "objdump that reads the Windows binaries' import tables")
install(CODE "
  set(TAV_PROGRAM \"$<TARGET_FILE:tavelorium-connect>\")
  set(TAV_QT_DIR \"${_qt_dir}\")
  set(TAV_RUNTIME_DIRS \"${TAV_MINGW_RUNTIME_DIRS}\")
  set(TAV_OBJDUMP \"${TAV_OBJDUMP}\")
  include(\"${CMAKE_CURRENT_LIST_DIR}/TavWindowsRuntime.cmake\")")

# The spectrum analyser: cava.exe as tools/build-cava-win makes it, with its
# licence texts; the archive of its source goes beside the installer, where
# the legal text says it is. Without it the installer says where a cava.exe
# of the user's own belongs.
set(TAV_WINDOWS_CAVA_DIR "" CACHE PATH
  "What tools/build-cava-win made (cava.exe, its licences, its source archive), for the installer")
set(_cava_source_archive cava-0.10.4-windows-source.tar.xz)
if(TAV_WINDOWS_CAVA_DIR)
  foreach(_file cava.exe LICENSE-cava.txt COPYING-fftw.txt ${_cava_source_archive})
    if(NOT EXISTS ${TAV_WINDOWS_CAVA_DIR}/${_file})
      message(FATAL_ERROR "TAV_WINDOWS_CAVA_DIR has no ${_file}: run tools/build-cava-win")
    endif()
  endforeach()
  install(PROGRAMS ${TAV_WINDOWS_CAVA_DIR}/cava.exe DESTINATION ${TAV_INSTALL_SRCDIR}/cava)
  install(FILES ${TAV_WINDOWS_CAVA_DIR}/LICENSE-cava.txt ${TAV_WINDOWS_CAVA_DIR}/COPYING-fftw.txt
    DESTINATION ${TAV_INSTALL_SRCDIR}/cava)
  configure_file(${TAV_WINDOWS_CAVA_DIR}/${_cava_source_archive}
    ${CMAKE_BINARY_DIR}/${_cava_source_archive} COPYONLY)
  set(_finish_text "")
else()
  set(_cava_note ${CMAKE_BINARY_DIR}/package/cava/README.txt)
  file(WRITE ${_cava_note}
    "Tavelorium Connect reads the sound spectrum from cava for Windows.\r\n"
    "Put cava.exe (with the files that come with it) in this folder.\r\n")
  install(FILES ${_cava_note} DESTINATION ${TAV_INSTALL_SRCDIR}/cava)
  set(_finish_text "!define MUI_FINISHPAGE_TEXT \\\"The sound spectrum needs cava for Windows: put cava.exe in $INSTDIR\\\\cava.\\\"\n")
endif()

get_directory_property(_port DIRECTORY ${PROJECT_SOURCE_DIR}/assets DEFINITION TAV_LINK_PORT)
set(_name "Tavelorium Connect")

# The legal text as rich text: the licence page would show HTML as its source.
include(${CMAKE_CURRENT_LIST_DIR}/TavLicenseRtf.cmake)
tav_license_rtf(${PROJECT_SOURCE_DIR}/assets/license.html ${CMAKE_BINARY_DIR}/package/license.rtf)

# What the installer and the uninstaller do beyond CPack's own steps.
set(TAV_NSIS_NAME "${_name}")
set(TAV_NSIS_PORT "${_port}")
set(TAV_NSIS_REGISTRY_KEY "${_name}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/nsis/install-extra.nsh.in
  ${CMAKE_BINARY_DIR}/package/install-extra.nsh @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/nsis/uninstall-extra.nsh.in
  ${CMAKE_BINARY_DIR}/package/uninstall-extra.nsh @ONLY)

set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME "${_name}")
set(CPACK_PACKAGE_VENDOR "Tavelorium")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_FILE_NAME "tavelorium-connect-${PROJECT_VERSION}-win64")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "${_name}")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "${_name}")
# No CPACK_PACKAGE_EXECUTABLES: the one Start menu shortcut is made by
# install-extra.nsh, at the top level.
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_BINARY_DIR}/package/license.rtf")
set(CPACK_NSIS_PACKAGE_NAME "${_name}")
set(CPACK_NSIS_DISPLAY_NAME "${_name}")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY ".")
set(CPACK_NSIS_INSTALLED_ICON_NAME "tavelorium-connect.exe")
set(CPACK_NSIS_URL_INFO_ABOUT "${TAV_WEBSITE}")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MUI_ICON "${TAV_APP_ICO}")
set(CPACK_NSIS_MUI_UNIICON "${TAV_APP_ICO}")
# No "Run Tavelorium Connect" on the finish page: the installer runs as the
# administrator, and so would the app it started, with that account's
# settings. The Start menu entry starts it as the user.
# A 64-bit installer for the 64-bit program (it also runs where only 64-bit
# wine is installed).
set(CPACK_NSIS_DEFINES "Target amd64-unicode
!include FileFunc.nsh
!define MUI_STARTMENUPAGE_TEXT_TOP \\\"Tavelorium Connect gets one shortcut, at the top of the Start menu.\\\"
${_finish_text}Function un.onUninstSuccess
  DeleteRegKey /ifempty HKLM \\\"Software\\\\${CPACK_PACKAGE_VENDOR}\\\"
FunctionEnd")
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "!include \\\"${CMAKE_BINARY_DIR}/package/install-extra.nsh\\\"")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "!include \\\"${CMAKE_BINARY_DIR}/package/uninstall-extra.nsh\\\"")

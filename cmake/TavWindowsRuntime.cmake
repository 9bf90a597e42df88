# Install-time script of Windows builds (see TavPackageNsis.cmake): puts the
# DLLs the program imports beside it, and the Qt plugins of the Qt modules it
# imports in the folders Qt searches next to the program. Expects
# TAV_PROGRAM, TAV_QT_DIR, TAV_RUNTIME_DIRS and TAV_OBJDUMP.
cmake_policy(PUSH)
cmake_policy(VERSION 3.21)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND ${TAV_OBJDUMP})
set(dest "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

# Plugin folders each Qt library needs at run time; within platforms only the
# Windows one (the others are for tests and servers).
set(plugins_of_Qt6Gui platforms/qwindows.dll imageformats/*.dll)
set(plugins_of_Qt6Widgets styles/*.dll)
set(plugins_of_Qt6Network tls/*.dll)

# The DLLs of the search folders. Import tables name a DLL in any case and
# CMake compares the names in lower case, which a Linux file system does not
# (Qt6Core.dll stays unresolved as qt6core.dll): those are matched here.
set(candidates)
foreach(dir ${TAV_QT_DIR}/bin ${TAV_RUNTIME_DIRS})
  file(GLOB found ${dir}/*.dll)
  list(APPEND candidates ${found})
endforeach()

# Everything the program and the given plugins import, directly or not, that
# the search folders hold; the system's own DLLs stay unresolved and are left
# to Windows.
function(tav_runtime_dlls out)
  set(matched)
  set(added TRUE)
  while(added)
    file(GET_RUNTIME_DEPENDENCIES
      EXECUTABLES ${TAV_PROGRAM}
      LIBRARIES ${matched}
      MODULES ${ARGN}
      RESOLVED_DEPENDENCIES_VAR resolved
      UNRESOLVED_DEPENDENCIES_VAR unresolved
      DIRECTORIES ${TAV_QT_DIR}/bin ${TAV_RUNTIME_DIRS})
    set(added FALSE)
    foreach(candidate ${candidates})
      get_filename_component(name ${candidate} NAME)
      string(TOLOWER ${name} name)
      if(name IN_LIST unresolved AND NOT candidate IN_LIST matched)
        list(APPEND matched ${candidate})
        set(added TRUE)
      endif()
    endforeach()
  endwhile()
  set(${out} ${resolved} ${matched} PARENT_SCOPE)
endfunction()

tav_runtime_dlls(dlls)
set(plugins)
foreach(dll ${dlls})
  get_filename_component(name ${dll} NAME_WE)
  foreach(pattern ${plugins_of_${name}})
    file(GLOB found ${TAV_QT_DIR}/plugins/${pattern})
    list(APPEND plugins ${found})
  endforeach()
endforeach()
tav_runtime_dlls(dlls ${plugins})

foreach(dll ${dlls})
  file(INSTALL ${dll} DESTINATION ${dest})
endforeach()
foreach(plugin ${plugins})
  get_filename_component(dir ${plugin} DIRECTORY)
  get_filename_component(kind ${dir} NAME)
  file(INSTALL ${plugin} DESTINATION ${dest}/${kind})
endforeach()
cmake_policy(POP)

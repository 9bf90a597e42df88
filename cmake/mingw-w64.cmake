# Cross build for 64-bit Windows with Debian's mingw-w64 compilers and a Qt
# built for that target (CMAKE_PREFIX_PATH names its folder). The posix
# flavour of the compilers is the one with std::thread and std::mutex.
# Debian's own Qt 6 provides the host tools (moc, rcc, uic, lrelease).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(TAV_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER   ${TAV_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TAV_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER  ${TAV_MINGW_TRIPLET}-windres)
set(CMAKE_AR     /usr/bin/${TAV_MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB /usr/bin/${TAV_MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries, headers and CMake packages come from the target's root (and the
# Qt folder, which CMAKE_PREFIX_PATH adds); programs from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${TAV_MINGW_TRIPLET} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(QT_HOST_PATH /usr CACHE PATH "Root of the Qt that runs on the build machine")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "Its CMake packages")

# The runtime DLLs every program of this compiler needs beside it.
set(TAV_MINGW_RUNTIME_DIRS
  /usr/lib/gcc/${TAV_MINGW_TRIPLET}/12-posix
  /usr/${TAV_MINGW_TRIPLET}/lib)

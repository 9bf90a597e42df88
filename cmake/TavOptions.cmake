# Build settings shared by every target, carried by the INTERFACE target tav_common.

option(TAV_BUILD_TESTS "Build the QtTest suites" ON)
option(TAV_BUILD_FUZZERS "Build libFuzzer targets (needs clang)" OFF)
option(TAV_WERROR "Treat warnings as errors in the application's own libraries" OFF)
# A precompiled header halves the compile of a typical file of the app's
# libraries, which is what an edit waits for. A build through ccache (the
# set-up's) does without: ccache already serves repeat builds, and files
# built against a precompiled header mostly miss its cache.
if(CMAKE_CXX_COMPILER_LAUNCHER)
  set(_tav_precompile_default OFF)
else()
  set(_tav_precompile_default ON)
endif()
option(TAV_PRECOMPILE "Precompiled Qt and standard headers for the app's libraries" ${_tav_precompile_default})
set(TAV_SANITIZE "" CACHE STRING "Sanitizers for every target: '', 'address,undefined' or 'thread'")
set(TAV_SECRET_INT "31324" CACHE STRING "16-bit pairing constant shared with the phone app")
set(TAV_LINK_PORT "49251" CACHE STRING "The link's default UDP port")
set(TAV_ORG_DOMAIN "tavelorium.app" CACHE STRING "Maker's web domain")
set(TAV_DESKTOP_ID "app.tavelorium.connect" CACHE STRING "Reverse-domain application id (desktop file name)")
set(TAV_WEBSITE "https://tavelorium.app" CACHE STRING "Maker's website")

# Installed layout. Windows keeps the program and its own files in one folder,
# which is then SRC_DIR (assets\ and cava\ beside the program).
if(WIN32)
  set(TAV_INSTALL_BINDIR .)
  set(TAV_INSTALL_SRCDIR .)
else()
  set(TAV_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
  set(TAV_INSTALL_SRCDIR ${CMAKE_INSTALL_DATADIR}/tavelorium-connect)
endif()

if(TAV_LINK_PORT LESS 1024 OR TAV_LINK_PORT GREATER 65535)
  message(FATAL_ERROR "TAV_LINK_PORT must be a port from 1024 to 65535")
endif()
if(TAV_SECRET_INT LESS 0 OR TAV_SECRET_INT GREATER 65535)
  message(FATAL_ERROR "TAV_SECRET_INT must fit in 16 bits")
endif()

add_library(tav_common INTERFACE)
# Includes name their folder: #include "link/socket_manager.h".
target_include_directories(tav_common INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(tav_common INTERFACE
  QT_NO_KEYWORDS                      # GLib headers use 'signals' as an identifier
  QT_NO_CAST_FROM_BYTEARRAY
  QT_USE_QSTRINGBUILDER
  TAV_SECRET_INT=${TAV_SECRET_INT}
  TAV_LINK_PORT=${TAV_LINK_PORT}
  TAV_ORG_DOMAIN="${TAV_ORG_DOMAIN}"
  TAV_DESKTOP_ID="${TAV_DESKTOP_ID}"
  TAV_WEBSITE="${TAV_WEBSITE}"
  TAV_VERSION="${PROJECT_VERSION}"
  TAV_INSTALL_DATADIR="${CMAKE_INSTALL_DATADIR}"
)
if(MSVC)
  target_compile_options(tav_common INTERFACE /W4 /permissive- /utf-8)
else()
  target_compile_options(tav_common INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
endif()

# The application's own code (tav_production, cmake/TavHelpers.cmake) is held to more:
# no implicit conversions from char strings, no C casts, no hidden overloads,
# and with TAV_WERROR no warning at all. Tests and tools are not.
set(_production $<BOOL:$<TARGET_PROPERTY:TAV_PRODUCTION>>)
target_compile_definitions(tav_common INTERFACE $<${_production}:QT_NO_CAST_FROM_ASCII>)
if(MSVC)
  target_compile_options(tav_common INTERFACE $<$<AND:${_production},$<BOOL:${TAV_WERROR}>>:/WX>)
else()
  target_compile_options(tav_common INTERFACE
    $<${_production}:-Wold-style-cast -Woverloaded-virtual>
    $<$<AND:${_production},$<BOOL:${TAV_WERROR}>>:-Werror>)
endif()

# A Debug build links some seventy test programs, and an edit in a low library
# relinks most of them: lld does that in about half the time of GNU ld.
# Other builds (the packages among them) keep the toolchain's own linker.
if(NOT WIN32 AND NOT MSVC)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld TAV_HAVE_LLD)
  if(TAV_HAVE_LLD)
    target_link_options(tav_common INTERFACE $<$<CONFIG:Debug>:-fuse-ld=lld>)
  endif()
endif()

if(TAV_BUILD_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TAV_BUILD_FUZZERS needs clang (CXX=clang++)")
  endif()
  target_compile_options(tav_common INTERFACE -fsanitize=fuzzer-no-link)
endif()

if(TAV_SANITIZE)
  target_compile_options(tav_common INTERFACE -fsanitize=${TAV_SANITIZE} -fno-omit-frame-pointer -g)
  target_link_options(tav_common INTERFACE -fsanitize=${TAV_SANITIZE})
endif()

# The test programs that build and pass under wine (tests/wine/wine-suite).
# In Windows builds the others stay registered but are neither built nor run
# (ctest lists them as "Not Run (Disabled)") until they learn the Windows
# forms of what they check.
set(TAV_WINDOWS_TESTS
  tst_prefs tst_definitions
  tst_udp_socket tst_socket_manager
  tst_win_audio_controller tst_one_shot_timers tst_winrt_abi tst_winrt_media_sessions
  tst_qt_switch
  tst_settings_base_window tst_mini_player_window tst_player_settings_dialog
  tst_main_window tst_dialogs tst_audio_player tst_window_director
  tst_win_audio_capture tst_leftover_process tst_frame_reader tst_leading_text tst_child_messages
  tst_single_instance tst_start_at_login
  tst_prefs_file tst_cover_transfer tst_fit_record tst_socket_manager_stop tst_interface_broadcasts
  tst_audio_meta tst_base_audio_controller tst_async_manager tst_thumbnail_manager
  tst_icon_manager tst_locale_manager tst_stylesheets tst_theme_manager
  tst_effects tst_qt_group tst_qt_image tst_qt_label tst_qt_option_rows tst_qt_overlay
  tst_qt_spinner_dots
  tst_command_line tst_app_shell tst_tray_manager tst_app_player tst_german_start)

# The headers most files of the app's libraries include, precompiled once per
# library (TAV_PRECOMPILE); widget headers only where the library has Qt Widgets.
set(TAV_PRECOMPILED_CORE
  <QByteArray> <QDir> <QFile> <QFileInfo> <QList> <QLoggingCategory> <QObject> <QPointer>
  <QString> <QStringList> <QTimer> <QtGlobal>
  <algorithm> <atomic> <chrono> <condition_variable> <functional> <memory> <mutex> <optional>
  <thread> <utility> <vector>)
set(TAV_PRECOMPILED_WIDGETS
  <QEvent> <QFrame> <QHBoxLayout> <QIcon> <QLabel> <QPainter> <QPushButton> <QVBoxLayout> <QWidget>)

# tav_production(<targets...>): the application's own code, held to the
# stricter warnings (cmake/TavOptions.cmake). Its libraries of a few files
# or more get the precompiled headers; below that, making the header costs
# more than it saves.
function(tav_production)
  set_target_properties(${ARGN} PROPERTIES TAV_PRODUCTION ON)
  if(NOT TAV_PRECOMPILE)
    return()
  endif()
  foreach(target ${ARGN})
    get_target_property(type ${target} TYPE)
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp")
    list(LENGTH sources count)
    if(NOT type STREQUAL "STATIC_LIBRARY" OR count LESS 4)
      continue()
    endif()
    target_precompile_headers(${target} PRIVATE ${TAV_PRECOMPILED_CORE})
    get_target_property(libs ${target} LINK_LIBRARIES)
    if("Qt6::Widgets" IN_LIST libs)
      target_precompile_headers(${target} PRIVATE ${TAV_PRECOMPILED_WIDGETS})
    endif()
  endforeach()
endfunction()

# tav_add_test(NAME name SOURCES ... LIBS ... [WRAPPER cmd...] [ENV ...] [TIMEOUT s] [LABELS ...])
# One executable per class or behaviour, registered with ctest.
function(tav_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;WRAPPER;ENV;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(WIN32)
    # Under wine, the whole run shares one private network namespace and one
    # session (tests/wine/wine-suite): the Linux wrappers give way to the
    # runner that starts a program there.
    set(T_WRAPPER ${PROJECT_SOURCE_DIR}/tests/wine/wine-run $<TARGET_FILE:tav_wine_env>)
    add_dependencies(${T_NAME} tav_wine_env)
    if(NOT T_NAME IN_LIST TAV_WINDOWS_TESTS)
      set_target_properties(${T_NAME} PROPERTIES EXCLUDE_FROM_ALL ON)
      set(_tav_not_on_windows ON)
    endif()
  endif()
  target_link_libraries(${T_NAME} PRIVATE Qt6::Test tav_common ${T_LIBS})
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
  add_test(NAME ${T_NAME} COMMAND ${T_WRAPPER} $<TARGET_FILE:${T_NAME}>)
  set(env "QT_QPA_PLATFORM=offscreen;TAV_SOURCE_ROOT=${PROJECT_SOURCE_DIR};TAV_BINARY_ROOT=${CMAKE_BINARY_DIR}")
  if(WIN32)
    # The build tree is writable, so without this a test that never names a
    # configuration folder of its own would count as a portable copy and keep
    # its prefs.ini in the folder above the build.
    list(APPEND env "TAVELORIUM_CONFIG_HOME=${CMAKE_BINARY_DIR}/tests/config-home/${T_NAME}")
  endif()
  if(T_ENV)
    list(APPEND env ${T_ENV})
  endif()
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}")
  if(T_TIMEOUT)
    set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT})
  else()
    set_tests_properties(${T_NAME} PROPERTIES TIMEOUT 120)
  endif()
  if(T_LABELS)
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}")
  endif()
  tav_qtest_skips(${T_NAME})
  if(_tav_not_on_windows)
    set_tests_properties(${T_NAME} PROPERTIES DISABLED ON)
  endif()
endfunction()

# tav_qtest_skips(<tests...>): a QtTest program that tested nothing exits 0
# all the same; ctest then reports it as skipped instead of passed. QtTest
# counts initTestCase and cleanupTestCase as passes, so "nothing" is either
# initTestCase skipping (0 passed) or every test function skipping (just
# those two passed). A program that skips some cases and passes others is a
# pass. tools/setup.sh fails on a skipped program unless tests/expected-skips
# lists it for that platform.
function(tav_qtest_skips)
  set_tests_properties(${ARGN} PROPERTIES
    SKIP_REGULAR_EXPRESSION "Totals: [02] passed, 0 failed, [1-9][0-9]* skipped")
endfunction()

# tav_posix_only(<tests...>): tests that are POSIX by nature (a Linux binary
# they run, D-Bus, namespaces of their own) stay registered in Windows builds
# and are reported there as not run.
function(tav_posix_only)
  if(WIN32)
    set_tests_properties(${ARGN} PROPERTIES DISABLED ON)
  endif()
endfunction()

# tav_windows_platform(<tests...>): window tests that, under wine, draw on
# Qt's `windows` platform (on wine's X11 driver under the suite's Xvfb)
# rather than offscreen, as the program itself does there.
function(tav_windows_platform)
  if(WIN32)
    # wine lacks the per-monitor DPI call Qt makes for every new window; Qt
    # says so as a critical message each time.
    set_tests_properties(${ARGN} PROPERTIES ENVIRONMENT_MODIFICATION
      "QT_QPA_PLATFORM=set:windows;QT_LOGGING_RULES=set:qt.qpa.window.critical=false"
      # Every new top-level window costs wine a round of X11 requests.
      TIMEOUT 600)
    # One X server for the whole run: two programs' windows would take the
    # activation from each other.
    set_property(TEST ${ARGN} APPEND PROPERTY RESOURCE_LOCK tav_wine_display)
  endif()
endfunction()

# tav_link_port_user(<tests...>): tests that bind the link's own port. On
# Linux each runs in a network namespace of its own; under wine the whole run
# shares one (tests/wine/wine-suite), so there they take turns.
function(tav_link_port_user)
  if(WIN32)
    set_property(TEST ${ARGN} APPEND PROPERTY RESOURCE_LOCK tav_link_port)
  endif()
endfunction()

# Tests that open sockets run in a private network namespace with only loopback.
set(TAV_ISOLATE ${PROJECT_SOURCE_DIR}/tests/netlab/isolated)
# Tests that need an app host and a phone host run inside the two-namespace lab.
set(TAV_NETLAB ${PROJECT_SOURCE_DIR}/tests/netlab/netlab)

# Anything that builds the application object opens the link (when enabled)
# and watches the session bus: a private network and a private bus.
set(TAV_APP_WRAPPER ${TAV_ISOLATE} dbus-run-session --)

# tav_asset_test(name [LIBS ...] [WRAPPER cmd...] [TIMEOUT s]): a test built
# from name.cpp that reads the build's assets folder (styles, langs, icons).
function(tav_asset_test name)
  cmake_parse_arguments(S "" "TIMEOUT" "LIBS;WRAPPER" ${ARGN})
  set(extra)
  if(S_WRAPPER)
    list(APPEND extra WRAPPER ${S_WRAPPER})
  endif()
  if(S_TIMEOUT)
    list(APPEND extra TIMEOUT ${S_TIMEOUT})
  endif()
  tav_add_test(NAME ${name} SOURCES ${name}.cpp LIBS ${S_LIBS}
               ENV TAVELORIUM_SRC_DIR=${CMAKE_BINARY_DIR} ${extra})
  add_dependencies(${name} tav_assets tav_translations)
endfunction()

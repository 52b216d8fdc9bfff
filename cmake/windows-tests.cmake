# SPDX-License-Identifier: MIT
# The Windows tests, run under wine (ctest label windows), each skipped with its reason
# where wine is missing unless PASTOLOVINA_REQUIRE_WINDOWS=1: the file service's own
# tests cross-built with GoogleTest's source, the runner's pictures and last.cfg against
# the Linux runner's, the window under Xvfb, and the installer.
set(WINE_RUN ${CMAKE_SOURCE_DIR}/tests/windows/wine-run)
set(CMAKE_CROSSCOMPILING_EMULATOR ${WINE_RUN})
set(WINE_ENVIRONMENT "WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix" "WINEDEBUG=-all")
set(HOST_RUNNER ${PASTOLOVINA_HOST_BUILD}/pastolovina-headless)
set(HOST_SCRIPTS ${PASTOLOVINA_HOST_BUILD}/tests/windows_scripts)
set(HOST_HELPER ${PASTOLOVINA_HOST_BUILD}/tests/window_helper)

set(GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source (Debian's googletest package)")
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${GOOGLETEST_SOURCE} googletest EXCLUDE_FROM_ALL)

add_executable(pastolovina_windows_tests tests/windows/soubor_windows_test.cpp)
target_link_libraries(pastolovina_windows_tests PRIVATE backend_headless GTest::gtest_main)
add_test(NAME windows_files COMMAND pastolovina_windows_tests)

add_test(NAME windows_screens COMMAND ${CMAKE_SOURCE_DIR}/tests/windows/screens
  ${HOST_RUNNER} $<TARGET_FILE:pastolovina-headless> ${HOST_SCRIPTS} ${CMAKE_BINARY_DIR}/screens)
add_test(NAME windows_window COMMAND ${CMAKE_SOURCE_DIR}/tests/windows/window
  $<TARGET_FILE:pastolovina> ${HOST_RUNNER} ${HOST_HELPER} ${PROJECT_VERSION} ${CMAKE_BINARY_DIR}/window)
add_test(NAME windows_window_replays COMMAND ${CMAKE_SOURCE_DIR}/tests/windows/window-replays
  $<TARGET_FILE:pastolovina> ${HOST_RUNNER} ${HOST_HELPER} ${CMAKE_BINARY_DIR}/window-replays)
add_test(NAME windows_installer COMMAND ${CMAKE_SOURCE_DIR}/tests/windows/installer
  ${WINDOWS_INSTALLER} ${PROJECT_VERSION} ${HOST_HELPER} ${CMAKE_BINARY_DIR}/installer)
set_tests_properties(windows_files windows_screens windows_window windows_window_replays windows_installer PROPERTIES
  LABELS windows SKIP_RETURN_CODE 77 TIMEOUT 300 ENVIRONMENT "${WINE_ENVIRONMENT}")
# One Windows program at a time beside the window's: the window tests read the screen.
set_tests_properties(windows_window windows_window_replays windows_installer PROPERTIES RESOURCE_LOCK windows_desktop)
# The null back end under wine, as on Linux, its replay checked by the Linux runner.
add_test(NAME windows_null_backend COMMAND ${CMAKE_SOURCE_DIR}/tests/null/run
  $<TARGET_FILE:pastolovina-null> ${HOST_RUNNER} ${CMAKE_BINARY_DIR}/null-backend ${WINE_RUN})
set_tests_properties(windows_null_backend PROPERTIES
  LABELS windows SKIP_RETURN_CODE 77 TIMEOUT 300 ENVIRONMENT "${WINE_ENVIRONMENT}")
add_test(NAME windows_two_copies COMMAND ${CMAKE_SOURCE_DIR}/tests/windows/two-copies
  $<TARGET_FILE:pastolovina-headless> ${HOST_SCRIPTS} ${CMAKE_BINARY_DIR}/two-copies)
set_tests_properties(windows_two_copies PROPERTIES
  LABELS windows SKIP_RETURN_CODE 77 TIMEOUT 300 ENVIRONMENT "${WINE_ENVIRONMENT}")

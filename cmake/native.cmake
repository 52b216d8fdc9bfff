# SPDX-License-Identifier: MIT
# The native build: the program's library, the headless runner, the icon, the window on
# SDL2, the tests and benchmarks (with BUILD_TESTING), the fuzzers (PASTOLOVINA_FUZZ),
# installing and the Debian package. The Windows cross build takes the fonts' and the
# icon's generated files from here (the target host-generated).

# The game hardened as Debian builds its packages (harden() below): position-independent
# executables, fortified libc calls, stack protection, and relocations read-only and bound
# at start-up.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()
function(harden)
  foreach(target ${ARGN})
    target_compile_options(${target} PRIVATE -fstack-protector-strong $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL EXECUTABLE)
      target_link_options(${target} PRIVATE -Wl,-z,relro,-z,now)
    endif()
  endforeach()
endfunction()

find_package(PkgConfig REQUIRED)
find_package(ZLIB REQUIRED)
# libpng for make_icon and the tests only: the game and the runner write their PNGs themselves.
find_package(PNG REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)

# The fonts, read from the installed Debian packages at build time and embedded.
include(cmake/fonts.cmake)
add_executable(make_font8x8 platform/tools/make_font8x8.cpp platform/tools/psf.h platform/input/cp852.cpp)
target_include_directories(make_font8x8 PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(make_font8x8 PRIVATE ZLIB::ZLIB)
add_executable(make_stroked platform/tools/make_stroked.cpp)
set(GEN ${CMAKE_BINARY_DIR}/generated)
generate_fonts(${GEN} FONT8X8 make_font8x8 STROKED make_stroked)

# The save lock of the window and the runner; the page brings its own.
set(LOCK_SOURCES platform/files/file_lock_posix.cpp)
add_library(pastolovina_core STATIC ${PROGRAM_SOURCES} ${LOCK_SOURCES} ${GEN}/font8x8_data.cpp ${GEN}/stroked_data.cpp)
target_include_directories(pastolovina_core PUBLIC ${CMAKE_SOURCE_DIR})

# Headless back end: screen, mouse, keys and clocks from a script.
set(HEADLESS_SOURCES platform/headless/headless.cpp platform/headless/film.cpp platform/headless/png.cpp
  platform/headless/process_posix.cpp
  platform/picture/png_picture.cpp)
add_library(backend_headless OBJECT ${HEADLESS_SOURCES})
target_link_libraries(backend_headless PUBLIC pastolovina_core)
add_executable(pastolovina-headless platform/headless/headless_main.cpp)
target_link_libraries(pastolovina-headless PRIVATE backend_headless)

# The icon: the headless runner draws a flagged cell of the board, and make_icon
# cuts it out and scales it by whole factors, for the desktop and for the window.
set(ICON_SIZES 16 32 48 64 128 256)
set(ICON_DIR ${GEN}/icon)
set(ICON_PNGS ${ICON_SIZES})
list(TRANSFORM ICON_PNGS REPLACE "^(.+)$" "${ICON_DIR}/\\1x\\1.png")
add_executable(make_icon platform/tools/make_icon.cpp)
target_link_libraries(make_icon PRIVATE PNG::PNG)
file(MAKE_DIRECTORY ${ICON_DIR})
add_custom_command(OUTPUT ${ICON_DIR}/shot.png
  COMMAND ${CMAKE_COMMAND} -E rm -f ${ICON_DIR}/last.cfg
  COMMAND ${CMAKE_COMMAND} -E touch ${ICON_DIR}/last.cfg
  COMMAND pastolovina-headless ${CMAKE_SOURCE_DIR}/data/icon.script
  WORKING_DIRECTORY ${ICON_DIR}
  DEPENDS pastolovina-headless ${CMAKE_SOURCE_DIR}/data/icon.script
  COMMENT "Drawing the icon with the headless runner")
add_custom_command(OUTPUT ${ICON_PNGS} ${GEN}/icon_data.cpp
  COMMAND make_icon ${ICON_DIR}/shot.png 245 165 ${ICON_DIR} ${GEN}/icon_data.cpp ${ICON_SIZES}
  DEPENDS make_icon ${ICON_DIR}/shot.png)
# The same pictures in one .ico for the Windows build.
add_executable(make_ico platform/tools/make_ico.cpp)
add_custom_command(OUTPUT ${ICON_DIR}/pastolovina.ico
  COMMAND make_ico ${ICON_DIR}/pastolovina.ico ${ICON_PNGS}
  DEPENDS make_ico ${ICON_PNGS})
# What the Windows cross build (cmake/windows.cmake) takes from this one: the
# fonts' and the icon's generated files, made by tools that run here.
add_custom_target(host-generated ALL DEPENDS ${GEN}/font8x8_data.cpp ${GEN}/stroked_data.cpp ${GEN}/icon_data.cpp
  ${ICON_DIR}/pastolovina.ico)
# The page's icons for its web app manifest, from the same cut-out (scripts/build-web
# builds this target and hands the folder to the browser build as WEB_ICON_DIR).
set(WEB_ICON_DIR ${GEN}/web-icons)
file(MAKE_DIRECTORY ${WEB_ICON_DIR})
add_custom_command(OUTPUT ${WEB_ICON_DIR}/192x192.png ${WEB_ICON_DIR}/512x512.png ${WEB_ICON_DIR}/maskable-512x512.png
  COMMAND make_icon ${ICON_DIR}/shot.png 245 165 ${WEB_ICON_DIR} ${WEB_ICON_DIR}/icon_data.cpp 192 512 m512
  DEPENDS make_icon ${ICON_DIR}/shot.png)
add_custom_target(web-icons DEPENDS ${WEB_ICON_DIR}/192x192.png ${WEB_ICON_DIR}/512x512.png
  ${WEB_ICON_DIR}/maskable-512x512.png)

# The fonts' and the icon's commands belong to the libraries that compile their
# files; the targets that take the same files wait for those, so no command runs
# twice at once in a parallel build.
add_dependencies(host-generated pastolovina_core window_identity)

# Window back end on SDL2. Its identity (id, version, icon) is a library of its
# own, shared with the benchmark build in bench/, which compiles the same
# sources with recording probes for probe_none.cpp.
add_library(window_identity STATIC platform/sdl/identity.cpp ${GEN}/icon_data.cpp)
target_compile_definitions(window_identity PRIVATE
  PASTOLOVINA_ID="${PASTOLOVINA_ID}" PASTOLOVINA_VERSION="${PROJECT_VERSION}")
target_link_libraries(window_identity PRIVATE PkgConfig::SDL2)
set(SDL_SOURCES ${DRIVER_SOURCES}
  platform/sdl/clocks.cpp platform/sdl/command_line.cpp platform/sdl/console.cpp platform/sdl/display_loss.cpp
  platform/sdl/events.cpp
  platform/sdl/folders.cpp platform/sdl/main.cpp platform/sdl/message_box.cpp platform/sdl/pads.cpp platform/sdl/probe_none.cpp
  platform/sdl/replay_window.cpp platform/sdl/screenshot.cpp platform/sdl/title.cpp platform/sdl/copy_posix.cpp platform/sdl/drop.cpp
  platform/sdl/pointer.cpp platform/sdl/present.cpp platform/sdl/video_start.cpp
  platform/sdl/wakeups_posix.cpp platform/sdl/window.cpp platform/sdl/window_state.cpp platform/sdl/x11_scaled.cpp
  platform/picture/png_picture.cpp)
add_executable(pastolovina ${SDL_SOURCES})
target_link_libraries(pastolovina PRIVATE pastolovina_core window_identity PkgConfig::SDL2)
harden(pastolovina pastolovina_core window_identity pastolovina-headless backend_headless)

# The null back end: the driver's contract at its smallest, with no screen and virtual time; the
# tests build and run it on every build so that a change of the contract breaks a build here.
add_executable(pastolovina-null ${DRIVER_SOURCES} platform/null/null.cpp platform/null/main.cpp)
target_link_libraries(pastolovina-null PRIVATE pastolovina_core)

# Tests, benchmarks and their dependencies (GoogleTest, libXtst) only when testing;
# -DBUILD_TESTING=OFF builds the game alone.
include(CTest)
if(BUILD_TESTING)
  add_subdirectory(tests)
  add_subdirectory(bench)
endif()

# The settings loader's and the replay reader's fuzzers (clang only; fuzz/run builds and runs them).
option(PASTOLOVINA_FUZZ "Build the fuzzers (needs clang)" OFF)
if(PASTOLOVINA_FUZZ)
  add_subdirectory(fuzz)
endif()

# Installing: the game alone, with its desktop entry, metainfo, icons, manual
# page, licence and notices. The headless runner is left out unless asked for
# with --component headless; the tests and benchmarks are never installed.
configure_file(data/pastolovina.desktop.in ${GEN}/${PASTOLOVINA_ID}.desktop @ONLY)
configure_file(data/pastolovina.metainfo.xml.in ${GEN}/${PASTOLOVINA_ID}.metainfo.xml @ONLY)
configure_file(data/pastolovina.6.in ${GEN}/pastolovina.6 @ONLY)
# A game goes in games/ (/usr/games, as Debian's policy has it), not bin/.
set(PASTOLOVINA_GAMES_DIR games CACHE STRING "Where the game is installed, under the prefix")
install(TARGETS pastolovina RUNTIME DESTINATION ${PASTOLOVINA_GAMES_DIR})
install(FILES ${GEN}/${PASTOLOVINA_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${GEN}/${PASTOLOVINA_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${ICON_SIZES})
  install(FILES ${ICON_DIR}/${size}x${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${PASTOLOVINA_ID}.png)
endforeach()
install(FILES ${GEN}/pastolovina.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES LICENSE NOTICE README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(TARGETS pastolovina-headless RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT headless EXCLUDE_FROM_ALL)
install(FILES docs/headless.md DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT headless EXCLUDE_FROM_ALL)

# The Debian package: cpack -G DEB in the build folder. The package's own
# copyright file, changelog and compressed manual page are made in its staging
# folder (dist/debian-staging.cmake), so a plain install stays as above.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pastolovina)
set(CPACK_PACKAGE_VENDOR "the Pastolovina developers")
set(CPACK_PACKAGE_CONTACT "the Pastolovina developers <pastolovina@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mine-finding puzzle, a port of a Czech DOS game")
set(CPACK_PACKAGE_DESCRIPTION "Uncover every cell of the board that holds no mine: an uncovered cell
shows how many mines touch it, an empty area opens at once with its rim of
numbers, and the right mouse button plants flags. A faithful port of a game
written for DOS in 1999, with its Czech screens, three difficulty categories
with best times and a colour editor for every element of the interface.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# On a Wayland desktop that leaves the window's decorations to the program,
# SDL draws them through libdecor, which needs a plugin for the title bar and
# borders; without one the window has none. Not needed on X11.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libdecor-0-plugin-1-cairo")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/dist/debian-staging.cmake)
set(CPACK_PASTOLOVINA_SOURCE_DIR ${CMAKE_SOURCE_DIR})
set(CPACK_PASTOLOVINA_RELEASE_DATE ${PASTOLOVINA_RELEASE_DATE})
include(CPack)

# SPDX-License-Identifier: MIT
# The Windows build, cross-compiled with mingw-w64 (scripts/build-windows runs it): the game
# (pastolovina.exe, beside SDL2.dll), the headless runner, the tests run under wine
# (cmake/windows-tests.cmake) and the zip and the installer (cmake/windows-packages.cmake).
# The fonts' and the icon's generated files come from the Linux build in
# PASTOLOVINA_HOST_BUILD, whose tools run on the build machine.
set(PASTOLOVINA_HOST_BUILD "${CMAKE_SOURCE_DIR}/build" CACHE PATH "The Linux build whose generated files this one uses")
set(HOST_GEN ${PASTOLOVINA_HOST_BUILD}/generated)
foreach(generated font8x8_data.cpp stroked_data.cpp icon_data.cpp icon/pastolovina.ico)
  if(NOT EXISTS ${HOST_GEN}/${generated})
    message(FATAL_ERROR "${HOST_GEN}/${generated} is missing: build the target host-generated of the Linux build first")
  endif()
endforeach()
find_package(SDL2 REQUIRED CONFIG)

# The C and C++ run-time libraries and winpthreads linked in, so that only SDL2.dll
# goes beside the game.
add_link_options(-static -static-libgcc -static-libstdc++)
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)

# The program's code as for every back end, with the Windows file service.
list(TRANSFORM PROGRAM_SOURCES REPLACE "^platform/files/files_posix.cpp$" "platform/files/files_windows.cpp")
set(WINDOWS_PLATFORM_SOURCES platform/files/file_lock_windows.cpp platform/windows/wide.cpp)
add_library(pastolovina_core STATIC ${PROGRAM_SOURCES} ${WINDOWS_PLATFORM_SOURCES}
  ${HOST_GEN}/font8x8_data.cpp ${HOST_GEN}/stroked_data.cpp)
target_include_directories(pastolovina_core PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(pastolovina_core PUBLIC bcrypt)

set(HEADLESS_SOURCES platform/headless/headless.cpp platform/headless/film.cpp platform/headless/png.cpp platform/headless/process_windows.cpp
  platform/picture/png_picture.cpp)
add_library(backend_headless OBJECT ${HEADLESS_SOURCES})
target_link_libraries(backend_headless PUBLIC pastolovina_core)
add_executable(pastolovina-headless platform/headless/headless_main.cpp)
target_link_libraries(pastolovina-headless PRIVATE backend_headless)

# The window: the SDL back end's files, with the Windows files in place of the
# POSIX ones (console, folders, signals, main) and no display-loss watch, which
# is X11's and Wayland's.
configure_file(data/pastolovina.exe.manifest ${CMAKE_BINARY_DIR}/pastolovina.exe.manifest @ONLY)
set(PASTOLOVINA_ICO ${HOST_GEN}/icon/pastolovina.ico)
set(PASTOLOVINA_MANIFEST ${CMAKE_BINARY_DIR}/pastolovina.exe.manifest)
configure_file(data/pastolovina.rc.in ${CMAKE_BINARY_DIR}/pastolovina.rc @ONLY)
add_library(window_identity STATIC platform/sdl/identity.cpp ${HOST_GEN}/icon_data.cpp)
target_compile_definitions(window_identity PRIVATE
  PASTOLOVINA_ID="${PASTOLOVINA_ID}" PASTOLOVINA_VERSION="${PROJECT_VERSION}")
target_link_libraries(window_identity PRIVATE SDL2::SDL2)
set(SDL_SOURCES ${DRIVER_SOURCES}
  platform/sdl/clocks.cpp platform/sdl/command_line.cpp platform/sdl/console_windows.cpp
  platform/sdl/display_loss_windows.cpp platform/sdl/events.cpp platform/sdl/pads.cpp platform/sdl/folders_windows.cpp
  platform/sdl/main_windows.cpp platform/sdl/message_box.cpp platform/sdl/probe_none.cpp platform/sdl/replay_window.cpp
  platform/sdl/screenshot.cpp platform/sdl/title.cpp platform/sdl/copy_windows.cpp platform/sdl/drop.cpp
  platform/sdl/pointer.cpp platform/sdl/present.cpp platform/sdl/video_start.cpp
  platform/sdl/wakeups_windows.cpp platform/sdl/window.cpp platform/sdl/window_state.cpp platform/sdl/x11_scaled.cpp
  platform/picture/png_picture.cpp
  ${CMAKE_BINARY_DIR}/pastolovina.rc)
add_executable(pastolovina WIN32 ${SDL_SOURCES})
target_link_libraries(pastolovina PRIVATE pastolovina_core window_identity SDL2::SDL2main SDL2::SDL2)
# The two files that keep to POSIX file calls get the few names the C run-time spells otherwise.
set_source_files_properties(platform/sdl/screenshot.cpp platform/sdl/window_state.cpp PROPERTIES
  COMPILE_OPTIONS "-include;${CMAKE_SOURCE_DIR}/platform/windows/posix_names.h")
set_property(SOURCE ${CMAKE_BINARY_DIR}/pastolovina.rc APPEND PROPERTY OBJECT_DEPENDS
  ${PASTOLOVINA_ICO} ${PASTOLOVINA_MANIFEST})
add_custom_command(TARGET pastolovina POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:SDL2::SDL2> $<TARGET_FILE_DIR:pastolovina>)

# The null back end: the driver's contract at its smallest, with no screen and virtual time; the
# tests run it under wine so that a change of the contract breaks this build too.
add_executable(pastolovina-null ${DRIVER_SOURCES} platform/null/null.cpp platform/null/main.cpp)
target_link_libraries(pastolovina-null PRIVATE pastolovina_core)

include(cmake/windows-packages.cmake)
include(CTest)
if(BUILD_TESTING)
  include(cmake/windows-tests.cmake)
endif()

# SPDX-License-Identifier: MIT
# The Windows packages (target windows-packages; scripts/build-windows makes them):
# dist/pastolovina-VERSION-windows-x64.zip to unzip and play, and
# dist/pastolovina-VERSION-windows-x64-setup.exe, the per-user installer made by NSIS.
set(WINDOWS_ZIP ${CMAKE_BINARY_DIR}/dist/pastolovina-${PROJECT_VERSION}-windows-x64.zip)
set(WINDOWS_INSTALLER ${CMAKE_BINARY_DIR}/dist/pastolovina-${PROJECT_VERSION}-windows-x64-setup.exe)
set(SDL2_ORIGIN "SDL2 ${SDL2_VERSION}" CACHE STRING "What SDL2.dll is, for the packages' NOTICE.txt")
find_program(MINGW_STRIP NAMES x86_64-w64-mingw32-strip REQUIRED)
add_custom_command(OUTPUT ${WINDOWS_ZIP} ${WINDOWS_INSTALLER}
  COMMAND ${CMAKE_COMMAND} -DBINARY_DIR=${CMAKE_BINARY_DIR}/package -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
    -DVERSION=${PROJECT_VERSION} -DGAME=$<TARGET_FILE:pastolovina> -DSDL2_DLL=$<TARGET_FILE:SDL2::SDL2>
    -DSTRIP=${MINGW_STRIP} "-DSDL2_ORIGIN=${SDL2_ORIGIN}" -DICO=${PASTOLOVINA_ICO}
    -DINSTALLER=${WINDOWS_INSTALLER} -DZIP=${WINDOWS_ZIP} -P ${CMAKE_SOURCE_DIR}/dist/windows/package.cmake
  DEPENDS pastolovina ${CMAKE_SOURCE_DIR}/dist/windows/package.cmake ${CMAKE_SOURCE_DIR}/dist/windows/pastolovina.nsi.in
    ${CMAKE_SOURCE_DIR}/dist/windows/README.txt.in ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/NOTICE
  COMMENT "Making the Windows zip and installer" VERBATIM)
add_custom_target(windows-packages DEPENDS ${WINDOWS_ZIP} ${WINDOWS_INSTALLER})

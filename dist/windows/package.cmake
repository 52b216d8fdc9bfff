# SPDX-License-Identifier: MIT
# Makes the Windows packages from the cross build (cmake --build build-windows/game --target
# windows-packages): a staging folder with the stripped game, SDL2.dll, LICENSE.txt, NOTICE.txt
# (with where SDL2.dll comes from) and README.txt, all with Windows line ends; the zip from it;
# and the installer, from the NSIS script filled in here.
# Called with -D: BINARY_DIR, SOURCE_DIR, VERSION, GAME, SDL2_DLL, STRIP, SDL2_ORIGIN, ICO, INSTALLER, ZIP.
set(STAGE ${BINARY_DIR}/stage/pastolovina-${VERSION}-windows-x64)
file(REMOVE_RECURSE ${BINARY_DIR}/stage)
file(MAKE_DIRECTORY ${STAGE})
execute_process(COMMAND ${STRIP} -o ${STAGE}/pastolovina.exe ${GAME} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${STRIP} --strip-unneeded -o ${STAGE}/SDL2.dll ${SDL2_DLL} COMMAND_ERROR_IS_FATAL ANY)

# Text files with CRLF, for Notepad.
function(text_file from to)
  file(READ ${from} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${to} "${text}")
endfunction()
text_file(${SOURCE_DIR}/LICENSE ${STAGE}/LICENSE.txt)
file(READ ${SOURCE_DIR}/NOTICE notice)
file(WRITE ${BINARY_DIR}/NOTICE.windows "${notice}
SDL2.dll beside the game is ${SDL2_ORIGIN}, built for
Windows with mingw-w64, unchanged, under the zlib licence above. The C and
C++ run-time libraries of mingw-w64 (GCC's, with its run-time library
exception, and mingw-w64's and winpthreads', under permissive licences) are
linked into pastolovina.exe.
")
text_file(${BINARY_DIR}/NOTICE.windows ${STAGE}/NOTICE.txt)
set(PROJECT_VERSION ${VERSION})
configure_file(${SOURCE_DIR}/dist/windows/README.txt.in ${BINARY_DIR}/README.windows @ONLY)
text_file(${BINARY_DIR}/README.windows ${STAGE}/README.txt)

get_filename_component(zip_folder ${ZIP} DIRECTORY)
file(MAKE_DIRECTORY ${zip_folder})
file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip pastolovina-${VERSION}-windows-x64
  WORKING_DIRECTORY ${BINARY_DIR}/stage COMMAND_ERROR_IS_FATAL ANY)

set(size 0)
file(GLOB staged ${STAGE}/*)
foreach(f ${staged})
  file(SIZE ${f} s)
  math(EXPR size "${size} + ${s}")
endforeach()
math(EXPR ESTIMATED_KB "${size} / 1024 + 1")
set(WINDOWS_INSTALLER ${INSTALLER})
set(PASTOLOVINA_ICO ${ICO})
configure_file(${SOURCE_DIR}/dist/windows/pastolovina.nsi.in ${BINARY_DIR}/pastolovina.nsi @ONLY)
execute_process(COMMAND makensis -V2 -NOCD ${BINARY_DIR}/pastolovina.nsi COMMAND_ERROR_IS_FATAL ANY)

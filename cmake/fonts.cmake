# SPDX-License-Identifier: MIT
# The fonts' generation, shared by the native build (cmake/native.cmake) and the page's
# (cmake/web.cmake): the fonts are read from the installed Debian packages at build time
# and written as C++ by the tools in platform/tools/, then embedded.
set(CONSOLE_FONT /usr/share/consolefonts/Uni2-VGA8.psf.gz CACHE FILEPATH "8x8 console font (PSF1 with a Unicode table)")
set(CONSOLE_FONT_SECOND /usr/share/consolefonts/FullCyrSlav-VGA8.psf.gz CACHE FILEPATH
  "8x8 console font for the characters the first draws only as others (triangles, double lines)")
set(TEXT_FONT /usr/share/consolefonts/Uni2-VGA16.psf.gz CACHE FILEPATH "8x16 console font of the text screen")
set(HERSHEY_FONT /usr/share/hershey-fonts/timesr.jhf CACHE FILEPATH "Hershey complex roman")

# generate_fonts(GEN FONT8X8 tool STROKED tool [TEXTFONT tool]): the commands that write
# GEN/font8x8_data.cpp and GEN/stroked_data.cpp, and with TEXTFONT GEN/font8x16_data.cpp
# (the page's text screen, from TEXT_FONT). Each tool is a target of this build or a
# program built for the build machine; it is both the command and what it depends on.
function(generate_fonts gen)
  cmake_parse_arguments(PARSE_ARGV 1 TOOL "" "FONT8X8;STROKED;TEXTFONT" "")
  add_custom_command(OUTPUT ${gen}/font8x8_data.cpp
    COMMAND ${CMAKE_COMMAND} -E make_directory ${gen}
    COMMAND ${TOOL_FONT8X8} ${CONSOLE_FONT} ${CONSOLE_FONT_SECOND} ${gen}/font8x8_data.cpp
    DEPENDS ${TOOL_FONT8X8} ${CONSOLE_FONT} ${CONSOLE_FONT_SECOND})
  add_custom_command(OUTPUT ${gen}/stroked_data.cpp
    COMMAND ${CMAKE_COMMAND} -E make_directory ${gen}
    COMMAND ${TOOL_STROKED} ${HERSHEY_FONT} ${gen}/stroked_data.cpp
    DEPENDS ${TOOL_STROKED} ${HERSHEY_FONT})
  if(TOOL_TEXTFONT)
    add_custom_command(OUTPUT ${gen}/font8x16_data.cpp
      COMMAND ${CMAKE_COMMAND} -E make_directory ${gen}
      COMMAND ${TOOL_TEXTFONT} ${TEXT_FONT} ${gen}/font8x16_data.cpp
      DEPENDS ${TOOL_TEXTFONT} ${TEXT_FONT})
  endif()
endfunction()

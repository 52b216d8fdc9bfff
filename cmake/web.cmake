# SPDX-License-Identifier: MIT
# The browser build (emcmake cmake -S . -B build-web; scripts/build-web runs it): the program
# and the page's scripts as site/pastolovina.HASH.js and .wasm, named by their contents,
# beside the page's static files, and the same page in one file, single/pastolovina.html. The window, the headless runner, the
# tests and the benchmarks are not built with emscripten.
include(cmake/fonts.cmake)
# The build tools run on the build machine, so they are built with its own compiler.
find_program(HOST_CXX NAMES c++ g++ clang++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(GEN ${CMAKE_BINARY_DIR}/generated)
set(HOST_TOOLS ${CMAKE_BINARY_DIR}/host-tools)
# host_tool(NAME FILE...): HOST_TOOLS/NAME, compiled from the .cpp files among FILE and
# made again when any FILE changes.
function(host_tool name)
  set(files ${ARGN})
  list(FILTER files INCLUDE REGEX "\\.cpp$")
  list(TRANSFORM files PREPEND ${CMAKE_SOURCE_DIR}/)
  add_custom_command(OUTPUT ${HOST_TOOLS}/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${HOST_TOOLS}
    COMMAND ${HOST_CXX} -std=c++20 -O2 -I${CMAKE_SOURCE_DIR} ${files} -lz -o ${HOST_TOOLS}/${name}
    DEPENDS ${ARGN})
endfunction()
host_tool(make_font8x8 platform/tools/make_font8x8.cpp platform/tools/psf.h platform/input/cp852.cpp)
host_tool(make_textfont platform/tools/make_textfont.cpp platform/tools/psf.h platform/input/cp852.cpp)
host_tool(make_stroked platform/tools/make_stroked.cpp)
generate_fonts(${GEN} FONT8X8 ${HOST_TOOLS}/make_font8x8 STROKED ${HOST_TOOLS}/make_stroked
  TEXTFONT ${HOST_TOOLS}/make_textfont)

set(WEB_SOURCES ${DRIVER_SOURCES}
  platform/web/clocks.cpp platform/web/console.cpp platform/web/file_lock.cpp platform/web/games_log.cpp
  platform/web/input.cpp
  platform/web/main.cpp platform/web/page.cpp platform/web/replay.cpp platform/web/steering.cpp)
add_executable(pastolovina-web ${PROGRAM_SOURCES} ${WEB_SOURCES}
  ${GEN}/font8x8_data.cpp ${GEN}/font8x16_data.cpp ${GEN}/stroked_data.cpp)
target_include_directories(pastolovina-web PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(pastolovina-web PRIVATE -Os)
# The program's busy loops run unchanged: every poll may sleep (ASYNCIFY), and
# the exit routine's exit() really ends the run, so the page can offer a restart.
# The page's sleeps and the save lock are the calls that may unwind; the page
# calls the exports from its own events.
set(WEB_EXPORTS _main _web_settings_image _web_save_settings _web_stored_buffer _web_stored_elsewhere
  _web_entry_under_way _web_end_entry _web_replay_info
  _web_games_stats _web_typed_code)
list(JOIN WEB_EXPORTS "," WEB_EXPORTS_LIST)
# The page's scripts linked in front of the program, in this order: the picture's fit and
# zoom, the page's parts (page_parts.js lists them), the replays, the statistics and the shared links.
set(WEB_PRE_JS viewport.js zoom.js page_parts.js page_clock.js page_text.js page_present.js page_input.js page_steer.js page_name.js
  page_sleep.js page_keys.js page_storage.js page.js replays.js stats.js share.js)
list(TRANSFORM WEB_PRE_JS PREPEND ${CMAKE_SOURCE_DIR}/platform/web/)
set(WEB_LINK_FLAGS -Os -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sEXIT_RUNTIME=1
  -sASYNCIFY_IMPORTS=web_wait,web_yield,web_lock_file
  -sMODULARIZE=1 -sEXPORT_NAME=Pastolovina -sENVIRONMENT=web -sFORCE_FILESYSTEM=1
  -sEXPORTED_RUNTIME_METHODS=FS -sEXPORTED_FUNCTIONS=${WEB_EXPORTS_LIST})
foreach(script ${WEB_PRE_JS})
  list(APPEND WEB_LINK_FLAGS "SHELL:--pre-js ${script}")
endforeach()
target_link_options(pastolovina-web PRIVATE ${WEB_LINK_FLAGS})
list(JOIN WEB_PRE_JS ";" WEB_PRE_JS_LIST)
# Linked into program/; the site gets it under names taken from its contents (below).
set(PROGRAM ${CMAKE_BINARY_DIR}/program)
set_target_properties(pastolovina-web PROPERTIES OUTPUT_NAME pastolovina SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${PROGRAM}
  LINK_DEPENDS "${WEB_PRE_JS_LIST}")

# The page's static files beside the program: the web app manifest, the
# service worker's registration, and the icon at 192 and 512 pixels, which
# scripts/build-web makes with the native build's make_icon (WEB_ICON_DIR).
set(WEB_ICON_DIR "" CACHE PATH "Folder holding the icon's 192x192.png and 512x512.png (scripts/build-web makes it)")
if(NOT EXISTS "${WEB_ICON_DIR}/192x192.png" OR NOT EXISTS "${WEB_ICON_DIR}/512x512.png"
   OR NOT EXISTS "${WEB_ICON_DIR}/maskable-512x512.png")
  message(FATAL_ERROR "WEB_ICON_DIR (${WEB_ICON_DIR}) holds no 192x192.png and 512x512.png: build the page with scripts/build-web")
endif()
set(SITE ${CMAKE_BINARY_DIR}/site)
set(SITE_STATIC manifest.webmanifest offline.js)
set(SITE_OUTPUTS)
foreach(f ${SITE_STATIC})
  add_custom_command(OUTPUT ${SITE}/${f}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/platform/web/${f} ${SITE}/${f}
    DEPENDS platform/web/${f})
  list(APPEND SITE_OUTPUTS ${SITE}/${f})
endforeach()
foreach(n 192 512)
  add_custom_command(OUTPUT ${SITE}/icon-${n}.png
    COMMAND ${CMAKE_COMMAND} -E copy ${WEB_ICON_DIR}/${n}x${n}.png ${SITE}/icon-${n}.png
    DEPENDS ${WEB_ICON_DIR}/${n}x${n}.png)
  list(APPEND SITE_OUTPUTS ${SITE}/icon-${n}.png)
endforeach()
# The favicon: the 192 pixel icon under a name of its own, which the service worker answers
# from its cache (the manifest's icon-192.png is fetched by the browser's install check).
add_custom_command(OUTPUT ${SITE}/favicon.png
  COMMAND ${CMAKE_COMMAND} -E copy ${WEB_ICON_DIR}/192x192.png ${SITE}/favicon.png
  DEPENDS ${WEB_ICON_DIR}/192x192.png)
list(APPEND SITE_OUTPUTS ${SITE}/favicon.png)
# The maskable icon, its drawing inside the safe zone every launcher's mask keeps.
add_custom_command(OUTPUT ${SITE}/icon-maskable-512.png
  COMMAND ${CMAKE_COMMAND} -E copy ${WEB_ICON_DIR}/maskable-512x512.png ${SITE}/icon-maskable-512.png
  DEPENDS ${WEB_ICON_DIR}/maskable-512x512.png)
list(APPEND SITE_OUTPUTS ${SITE}/icon-maskable-512.png)
# The program under names taken from its contents, the page naming its script, and the
# service worker naming the build by the hash of every file it keeps.
set(SITE_KEPT index.html manifest.webmanifest offline.js favicon.png icon-192.png icon-512.png icon-maskable-512.png)
list(JOIN SITE_KEPT "," SITE_KEPT_LIST)
add_custom_command(OUTPUT ${SITE}/index.html ${SITE}/sw.js
  COMMAND ${CMAKE_COMMAND} -DSITE=${SITE} -DPROGRAM=${PROGRAM} -DKEPT=${SITE_KEPT_LIST}
          -DINDEX=${CMAKE_SOURCE_DIR}/platform/web/index.html -DTEMPLATE=${CMAKE_SOURCE_DIR}/platform/web/sw.js
          -P ${CMAKE_SOURCE_DIR}/platform/web/stamp_site.cmake
  DEPENDS ${SITE_OUTPUTS} pastolovina-web ${PROGRAM}/pastolovina.js platform/web/index.html platform/web/sw.js
          platform/web/stamp_site.cmake)

# The same page in one file, the program inside it, for file:// and sandboxed frames.
host_tool(make_single platform/web/make_single.cpp)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/single/pastolovina.html
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/single
  COMMAND ${HOST_TOOLS}/make_single ${SITE}/index.html ${PROGRAM}/pastolovina.js ${PROGRAM}/pastolovina.wasm
          ${SITE}/icon-192.png ${CMAKE_BINARY_DIR}/single/pastolovina.html
  DEPENDS ${HOST_TOOLS}/make_single ${SITE_OUTPUTS} ${SITE}/index.html pastolovina-web)
add_custom_target(web-page ALL DEPENDS ${SITE_OUTPUTS} ${SITE}/sw.js ${CMAKE_BINARY_DIR}/single/pastolovina.html)

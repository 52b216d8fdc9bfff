# SPDX-License-Identifier: MIT
# Build step: puts the program into the site under names taken from its contents, then
# writes the page and its service worker. PROGRAM is the linker's folder holding
# pastolovina.js and pastolovina.wasm. The wasm becomes SITE/pastolovina.HASH.wasm, the
# script, naming that file, SITE/pastolovina.HASH.js (HASH: the first 16 hex digits of the
# file's SHA-256), and the older builds' program files in SITE are removed at the end. INDEX,
# the page's template, becomes SITE/index.html naming the script; the service worker,
# SITE/sw.js from its TEMPLATE, gets the files it keeps (KEPT, relative to SITE, separated
# by commas, with the program's two added), the program's two names, and the build's
# version, the first 16 hex digits of a SHA-256 over those files' own hashes, so that any
# change to one of them is a new build. A page can then only load the program of its own
# build, whatever a cache between holds.
function(content_name path stem ext out)
  file(SHA256 ${path} h)
  string(SUBSTRING ${h} 0 16 h)
  set(${out} "${stem}.${h}.${ext}" PARENT_SCOPE)
endfunction()
# TEXT with FROM replaced by TO, FROM found exactly once.
function(replace_once text from to what out)
  string(LENGTH "${text}" before)
  string(REPLACE "${from}" "${to}" changed "${text}")
  string(REPLACE "${from}" "" without "${text}")
  string(LENGTH "${without}" after)
  string(LENGTH "${from}" n)
  math(EXPR count "(${before} - ${after}) / ${n}")
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${what} names ${from} ${count} times, not once")
  endif()
  set(${out} "${changed}" PARENT_SCOPE)
endfunction()

file(GLOB old ${SITE}/pastolovina.js ${SITE}/pastolovina.wasm ${SITE}/pastolovina.*.js ${SITE}/pastolovina.*.wasm)
content_name(${PROGRAM}/pastolovina.wasm pastolovina wasm WASM)
file(READ ${PROGRAM}/pastolovina.js js)
replace_once("${js}" "\"pastolovina.wasm\"" "\"${WASM}\"" "the program's script" js)
file(WRITE ${PROGRAM}/named.js "${js}")
content_name(${PROGRAM}/named.js pastolovina js JS)
file(COPY_FILE ${PROGRAM}/pastolovina.wasm ${SITE}/${WASM} ONLY_IF_DIFFERENT)
file(COPY_FILE ${PROGRAM}/named.js ${SITE}/${JS} ONLY_IF_DIFFERENT)

file(READ ${INDEX} page)
replace_once("${page}" "<script src=\"pastolovina.js\">" "<script src=\"${JS}\">" "index.html" page)
file(WRITE ${SITE}/index.html "${page}")

string(REPLACE "," ";" FILES "${KEPT}")
list(INSERT FILES 1 ${JS} ${WASM})
set(hashes "")
set(list "")
foreach(f ${FILES})
  file(SHA256 ${SITE}/${f} h)
  string(APPEND hashes "${f} ${h}\n")
  string(APPEND list "  './${f}',\n")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 BUILD_VERSION)
set(BUILD_FILES "${list}")
set(PROGRAM_FILES "'./${JS}', './${WASM}'")
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
# The older program last, so that a page served from the folder meanwhile finds its own.
list(REMOVE_ITEM old ${SITE}/${WASM} ${SITE}/${JS})
if(old)
  file(REMOVE ${old})
endif()

# SPDX-License-Identifier: MIT
# Build step: writes the service worker, SITE/sw.js, from its TEMPLATE with the files it
# keeps (FILES, relative to SITE, separated by commas) and the build's version, the first 16 hex digits of
# a SHA-256 over those files' own hashes, so that any change to one of them is a new build.
string(REPLACE "," ";" FILES "${FILES}")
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
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)

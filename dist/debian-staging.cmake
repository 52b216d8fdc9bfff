# SPDX-License-Identifier: MIT
# Run by cpack -G DEB in the package's staging folder, before the package is
# made: the files Debian asks of every package that a plain install leaves out
# (copyright, changelog), the manual page and changelog compressed with gzip -9n, and the
# game stripped of the sections Debian's own builds strip (.comment, .note).
set(doc ${CPACK_TEMPORARY_DIRECTORY}/usr/share/doc/pastolovina)
set(man ${CPACK_TEMPORARY_DIRECTORY}/usr/share/man/man6/pastolovina.6)
set(game ${CPACK_TEMPORARY_DIRECTORY}/usr/games/pastolovina)
if(NOT EXISTS ${doc}/LICENSE OR NOT EXISTS ${man} OR NOT EXISTS ${game})
  message(FATAL_ERROR "debian-staging: ${CPACK_TEMPORARY_DIRECTORY} does not hold the installed game")
endif()

# The copyright file: the project's licence, then the third-party notices.
file(READ ${CPACK_PASTOLOVINA_SOURCE_DIR}/LICENSE licence)
file(READ ${CPACK_PASTOLOVINA_SOURCE_DIR}/NOTICE notices)
file(WRITE ${doc}/copyright
  "Pastolovina ${CPACK_PACKAGE_VERSION}\n\nThe project's own code:\n\n${licence}\n\n${notices}")
# The licence is in the copyright file; a second copy is one Debian asks not to ship.
file(REMOVE ${doc}/LICENSE)

execute_process(COMMAND strip --remove-section=.comment --remove-section=.note --strip-unneeded ${game}
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "debian-staging: strip ${game} failed")
endif()

string(TIMESTAMP now "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE ${doc}/changelog
  "pastolovina (${CPACK_PACKAGE_VERSION}) unstable; urgency=medium\n\n"
  "  * Release ${CPACK_PACKAGE_VERSION}, built with cpack.\n\n"
  " -- ${CPACK_PACKAGE_CONTACT}  ${now}\n")

foreach(file ${doc}/changelog ${man})
  execute_process(COMMAND gzip -9nf ${file} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "debian-staging: gzip ${file} failed")
  endif()
endforeach()

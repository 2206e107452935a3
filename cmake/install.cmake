# What `cmake --install` places, and the packages cpack makes of it: a .deb
# on Linux (the install under /usr), a .zip from the Windows cross-build.
include(GNUInstallDirs)

set(world_file_names rooms1.dat enemies3.dat items1.dat switches3.dat)
# The four files the game reads, and the warnings of `duskmire-world check`
# that the world means, so that the installed world checks clean with --werror.
list(TRANSFORM world_file_names PREPEND ${PROJECT_SOURCE_DIR}/worlds/duskmire/
     OUTPUT_VARIABLE world_files)
list(APPEND world_files ${PROJECT_SOURCE_DIR}/worlds/duskmire/accepted-warnings.txt)
# The tutorial world, a small one for authors to copy, goes with the guides.
list(TRANSFORM world_file_names PREPEND ${PROJECT_SOURCE_DIR}/worlds/tutorial/
     OUTPUT_VARIABLE tutorial_files)
set(player_docs ${PROJECT_SOURCE_DIR}/docs/world-files.md ${PROJECT_SOURCE_DIR}/docs/walkthrough.md)

if(WIN32)
  # One folder, as a Windows player expects to unpack it: the game, its world
  # and the read-me side by side, the guides in docs/ (as the read-me names them).
  set(DUSK_INSTALL_GAMEDIR .)
  set(DUSK_INSTALL_WORLDDIR .)
  set(DUSK_INSTALL_DOCDIR docs)
else()
  # Where Debian keeps its console games and their data.
  set(DUSK_INSTALL_GAMEDIR games CACHE STRING "Folder of the installed game, within the prefix")
  set(DUSK_INSTALL_WORLDDIR ${CMAKE_INSTALL_DATADIR}/games/duskmire
      CACHE STRING "Folder of the installed world, within the prefix")
  set(DUSK_INSTALL_DOCDIR ${CMAKE_INSTALL_DOCDIR})
endif()
foreach(dir GAMEDIR WORLDDIR DOCDIR)
  cmake_path(ABSOLUTE_PATH DUSK_INSTALL_${dir} BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX} NORMALIZE
             OUTPUT_VARIABLE DUSK_FULL_${dir})
endforeach()

# The installed game finds its world from where it lies itself, so an install
# still plays when it is moved as a whole: another prefix given to
# `cmake --install --prefix`, a staging DESTDIR, an unpacked package or zip.
# A game in a build tree has no such folder beside it and plays as always.
cmake_path(RELATIVE_PATH DUSK_FULL_WORLDDIR BASE_DIRECTORY ${DUSK_FULL_GAMEDIR}
           OUTPUT_VARIABLE DUSK_WORLD_FROM_GAME)
if(DUSK_WORLD_FROM_GAME STREQUAL "")
  set(DUSK_WORLD_FROM_GAME .)
endif()
configure_file(${PROJECT_SOURCE_DIR}/game/build_info.h.in
               ${PROJECT_BINARY_DIR}/generated/game/build_info.h @ONLY)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS duskmire RUNTIME DESTINATION ${DUSK_INSTALL_GAMEDIR})
# The world authors' toolkit (not in the web page): beside the game on
# Windows, with the other user commands (bin/) elsewhere.
if(TARGET duskmire-world)
  if(WIN32)
    install(TARGETS duskmire-world RUNTIME DESTINATION ${DUSK_INSTALL_GAMEDIR})
  else()
    install(TARGETS duskmire-world RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endif()
install(FILES ${world_files} DESTINATION ${DUSK_INSTALL_WORLDDIR})
install(FILES ${tutorial_files} DESTINATION ${DUSK_INSTALL_DOCDIR}/examples/tutorial)

# A text file with Windows line ends (CR LF), for Notepad and its kin.
function(dusk_windows_text text destination)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  # Rewritten only when it changes, so that nothing is built again for nothing.
  file(WRITE ${destination}.new "${text}")
  file(COPY_FILE ${destination}.new ${destination} ONLY_IF_DIFFERENT)
  file(REMOVE ${destination}.new)
endfunction()

# Installs `file` into `destination` compressed with gzip (when there is one).
function(dusk_install_compressed file destination)
  find_program(DUSK_GZIP gzip)
  if(NOT DUSK_GZIP)
    install(FILES ${file} DESTINATION ${destination})
    return()
  endif()
  cmake_path(GET file FILENAME name)
  set(copy ${PROJECT_BINARY_DIR}/gz/${name})
  # -n: no name or time stamp inside, so the same text makes the same bytes.
  add_custom_command(
    OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${file} ${copy}
    COMMAND ${DUSK_GZIP} -9nf ${copy}
    DEPENDS ${file}
    VERBATIM)
  add_custom_target(gzip_${name} ALL DEPENDS ${copy}.gz)
  install(FILES ${copy}.gz DESTINATION ${destination})
endfunction()

if(WIN32)
  # The read-me: how to start the game on Windows, then the README's own
  # "How to play" section, so the rules are written in one place.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/packaging/README-windows.txt.in
               ${player_docs})
  file(READ ${PROJECT_SOURCE_DIR}/README.md readme)
  string(FIND "${readme}" "## How to play" start)
  if(start EQUAL -1)
    message(FATAL_ERROR "README.md has no section \"How to play\" for the Windows read-me")
  endif()
  string(SUBSTRING "${readme}" ${start} -1 DUSK_HOW_TO_PLAY)
  string(FIND "${DUSK_HOW_TO_PLAY}" "\n## " end)
  string(SUBSTRING "${DUSK_HOW_TO_PLAY}" 0 ${end} DUSK_HOW_TO_PLAY)
  string(STRIP "${DUSK_HOW_TO_PLAY}" DUSK_HOW_TO_PLAY)
  file(READ ${PROJECT_SOURCE_DIR}/packaging/README-windows.txt.in template)
  string(CONFIGURE "${template}" text @ONLY)
  dusk_windows_text("${text}" ${PROJECT_BINARY_DIR}/windows/README.txt)
  install(FILES ${PROJECT_BINARY_DIR}/windows/README.txt DESTINATION .)
  foreach(doc IN LISTS player_docs)
    cmake_path(GET doc FILENAME name)
    file(READ ${doc} text)
    dusk_windows_text("${text}" ${PROJECT_BINARY_DIR}/windows/docs/${name})
    install(FILES ${PROJECT_BINARY_DIR}/windows/docs/${name} DESTINATION ${DUSK_INSTALL_DOCDIR})
  endforeach()
else()
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${player_docs} ${PROJECT_SOURCE_DIR}/packaging/copyright
          DESTINATION ${DUSK_INSTALL_DOCDIR})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${PROJECT_SOURCE_DIR}/packaging/changelog)
  # The manual pages, the game's in section 6 (games) and the toolkit's in
  # section 1 (user commands), and the changelog, all compressed as Debian
  # wants them.
  configure_file(${PROJECT_SOURCE_DIR}/docs/duskmire.6.in ${PROJECT_BINARY_DIR}/man/duskmire.6 @ONLY)
  dusk_install_compressed(${PROJECT_BINARY_DIR}/man/duskmire.6 ${CMAKE_INSTALL_MANDIR}/man6)
  if(TARGET duskmire-world)
    configure_file(${PROJECT_SOURCE_DIR}/docs/duskmire-world.1.in
                   ${PROJECT_BINARY_DIR}/man/duskmire-world.1 @ONLY)
    dusk_install_compressed(${PROJECT_BINARY_DIR}/man/duskmire-world.1 ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
  file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog latest LIMIT_COUNT 1)
  if(NOT latest MATCHES "^duskmire \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/changelog: its first entry is not for version ${PROJECT_VERSION}")
  endif()
  dusk_install_compressed(${PROJECT_SOURCE_DIR}/packaging/changelog ${DUSK_INSTALL_DOCDIR})
  # Why the game's package has a program in /usr/bin (the toolkit), for lintian.
  if(TARGET duskmire-world)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
            DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME duskmire)
  endif()
endif()

set(DUSK_PACKAGE_MAINTAINER "Duskmire developers <duskmire@example.org>"
    CACHE STRING "Maintainer named in the .deb")
set(CPACK_PACKAGE_CONTACT ${DUSK_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_VENDOR "Duskmire developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text adventure for the console")
set(CPACK_PACKAGE_DESCRIPTION [[
You wake in Duskmire, a grid of rooms, halls and cellars, with a deal to
get out: find the security tape and bring it to Bob. Walk from room to
room, pick things up, unlock doors, throw switches and fight what lurks
in the dark, one typed command at a time.
.
Escape from Duskmire plays in a terminal. It comes with its world, a
walkthrough, a guide to writing worlds of your own, and duskmire-world,
the world author's tool that checks a world, draws its map and proves
that it can be won.]])
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-windows-x64)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # The libraries the game links (libedit, the C++ runtime) as dpkg-shlibdeps finds them.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()
include(CPack)

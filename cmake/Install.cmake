# What `cmake --install` puts into the prefix:
#   bin/vantorim, bin/vantorim-cli
#   share/vantorim/           help pages with their screenshots/, translations/*.qm,
#                             the install record
#   lib/<multiarch>/vantorim/plugins/   the shipped renaming libraries
#   share/applications/       the desktop entry (also "Open with" for folders)
#   share/metainfo/           the AppStream description
#   share/icons/hicolor/      the application icon, SVG and PNG
#   share/man/man1/           vantorim.1, vantorim-cli.1 (built from its --help)
#   share/bash-completion/completions/vantorim-cli
#   share/doc/vantorim/       copyright (machine-readable), changelog.gz, LICENSE
# The program finds share/vantorim from its own folder (bin/../share/vantorim),
# and the shipped libraries likewise (bin/../lib/<multiarch>/vantorim/plugins).

set(VANTORIM_APP_ID com.belvantic.vantorim)
# Facts, not choices: plain variables, so that no value cached by an older
# build tree stands in for them.
set(VANTORIM_LICENSE "GPL-3.0-or-later")  # SPDX expression; the full text is LICENSE
set(VANTORIM_DEVELOPER "Vantorim Steerhall developers")
set(VANTORIM_DATA "${CMAKE_SOURCE_DIR}/data")

option(VANTORIM_DEBIAN_PACKAGE "Install for the Debian package: lintian's overrides, and no copy of the licence text (the copyright names /usr/share/common-licenses/GPL-3)" OFF)

install(TARGETS vantorim-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(NOT VANTORIM_DEBIAN_PACKAGE)
  install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vantorim)
endif()

# Debian's doc files: the copyright in the machine-readable format and the
# changelog (Debian's layout, compressed with gzip -9n as Debian wants it).
# The changelog's latest entry and the AppStream file's releases must name
# this version.
file(STRINGS ${VANTORIM_DATA}/debian/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^vantorim \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "data/debian/changelog does not begin with an entry for ${PROJECT_VERSION}: ${changelog_head}")
endif()
file(READ ${VANTORIM_DATA}/${VANTORIM_APP_ID}.metainfo.xml.in metainfo_text)
if(NOT metainfo_text MATCHES "<release version=\"${PROJECT_VERSION}\" date=\"[0-9-]+\"")
  message(FATAL_ERROR "the AppStream file has no <release> of ${PROJECT_VERSION} with a date")
endif()
install(FILES ${VANTORIM_DATA}/debian/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vantorim)
if(VANTORIM_DEBIAN_PACKAGE)
  install(FILES ${VANTORIM_DATA}/debian/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME vantorim)
endif()
if(TARGET vantorim)
  install(TARGETS vantorim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# Help pages: staged in the build tree too, where the program looks when it
# runs from the build.
# The pictures the pages show (src="screenshots/NAME.png") come from
# docs/screenshots/ and go beside them.
set(help_pictures)
foreach(page Vantorim_Hilfe.html Vantorim_Help.html)
  configure_file(${VANTORIM_DATA}/help/${page} ${VANTORIM_BUILD_DATA_DIR}/${page} COPYONLY)
  install(FILES ${VANTORIM_DATA}/help/${page} DESTINATION ${VANTORIM_INSTALL_DATADIR})
  file(STRINGS ${VANTORIM_DATA}/help/${page} lines REGEX "src=\"screenshots/[^\"]+\"")
  foreach(line ${lines})
    string(REGEX MATCHALL "screenshots/[^\"]+" found "${line}")
    list(APPEND help_pictures ${found})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES help_pictures)
foreach(picture ${help_pictures})
  if(NOT EXISTS ${CMAKE_SOURCE_DIR}/docs/${picture})
    message(FATAL_ERROR "The help pages show ${picture}, which is not in docs/screenshots/")
  endif()
  configure_file(${CMAKE_SOURCE_DIR}/docs/${picture} ${VANTORIM_BUILD_DATA_DIR}/${picture} COPYONLY)
  install(FILES ${CMAKE_SOURCE_DIR}/docs/${picture} DESTINATION ${VANTORIM_INSTALL_DATADIR}/screenshots)
endforeach()

# Renaming libraries shipped with the program: targets appended to the global
# property VANTORIM_RENAME_LIBRARIES (set_property(GLOBAL APPEND PROPERTY ...)).
# They are shared objects, so they go to lib/<multiarch>/vantorim/plugins
# (VANTORIM_INSTALL_PLUGINDIR), never below share/, where the program looks
# for them (the folder is compiled into the program).
get_property(VANTORIM_RENAME_LIBRARIES GLOBAL PROPERTY VANTORIM_RENAME_LIBRARIES)
if(VANTORIM_RENAME_LIBRARIES)
  install(TARGETS ${VANTORIM_RENAME_LIBRARIES}
    LIBRARY DESTINATION ${VANTORIM_INSTALL_PLUGINDIR} NAMELINK_SKIP)
endif()

# A stripped install (cmake --install --strip, and the Debian package) also
# drops the compiler's .comment section from the programs and libraries, as
# Debian's own strip does; before the install record takes their hashes.
set(stripped_files "${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:vantorim-cli>")
if(TARGET vantorim)
  list(APPEND stripped_files "${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:vantorim>")
endif()
foreach(library ${VANTORIM_RENAME_LIBRARIES})
  list(APPEND stripped_files "${VANTORIM_INSTALL_PLUGINDIR}/$<TARGET_FILE_NAME:${library}>")
endforeach()
if(CMAKE_OBJCOPY)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      foreach(_vantorim_elf ${stripped_files})
        set(_vantorim_path \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${_vantorim_elf}\")
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment \"\${_vantorim_path}\"
          RESULT_VARIABLE _vantorim_rc)
        if(NOT _vantorim_rc EQUAL 0)
          message(FATAL_ERROR \"objcopy could not drop .comment from \${_vantorim_path}\")
        endif()
      endforeach()
    endif()")
endif()

# Desktop integration (only with the desktop program).
if(TARGET vantorim)
  install(FILES ${VANTORIM_DATA}/${VANTORIM_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  configure_file(${VANTORIM_DATA}/${VANTORIM_APP_ID}.metainfo.xml.in
    ${CMAKE_BINARY_DIR}/data/${VANTORIM_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/data/${VANTORIM_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${VANTORIM_DATA}/icons/vantorim.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${VANTORIM_DATA}/icons/vantorim-${size}.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME vantorim.png)
  endforeach()
endif()

# Manual pages, compressed as Debian expects them.
find_program(VANTORIM_GZIP gzip)
set(man_dir ${CMAKE_BINARY_DIR}/man)
set(man_sources ${man_dir}/vantorim-cli.1)
add_custom_command(OUTPUT ${man_dir}/vantorim-cli.1
  COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:vantorim-cli> -DVERSION=${PROJECT_VERSION}
          -DOUT=${man_dir}/vantorim-cli.1 -P ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
  DEPENDS vantorim-cli ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
  COMMENT "Writing the manual page of vantorim-cli from its --help texts"
  VERBATIM)
if(TARGET vantorim)
  configure_file(${VANTORIM_DATA}/vantorim.1 ${man_dir}/vantorim.1 COPYONLY)
  list(APPEND man_sources ${man_dir}/vantorim.1)
endif()
set(man_pages)
foreach(page ${man_sources})
  if(VANTORIM_GZIP)
    add_custom_command(OUTPUT ${page}.gz
      COMMAND ${VANTORIM_GZIP} -9nf -k ${page}
      DEPENDS ${page} VERBATIM)
    list(APPEND man_pages ${page}.gz)
  else()
    list(APPEND man_pages ${page})
  endif()
endforeach()
add_custom_target(vantorim_man_pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(changelog ${CMAKE_BINARY_DIR}/doc/changelog)
configure_file(${VANTORIM_DATA}/debian/changelog ${changelog} COPYONLY)
if(VANTORIM_GZIP)
  add_custom_command(OUTPUT ${changelog}.gz
    COMMAND ${VANTORIM_GZIP} -9nf -k ${changelog}
    DEPENDS ${changelog} VERBATIM)
  add_custom_target(vantorim_changelog ALL DEPENDS ${changelog}.gz)
  install(FILES ${changelog}.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vantorim)
else()
  install(FILES ${changelog} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vantorim)
endif()

install(FILES ${VANTORIM_DATA}/vantorim-cli.bash
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME vantorim-cli)

# The install record: after every other install rule, share/vantorim/install-manifest.txt
# lists each installed file with its SHA-256, in the layout of sha256sum, below
# the line "# root: ../.." (the prefix, relative to the record's folder). The
# program's uninstall removes exactly the files listed whose content is still
# as installed. Included last, so that the rules of every folder came before.

install(CODE "set(VANTORIM_MANIFEST_DIR \"${VANTORIM_INSTALL_DATADIR}\")")
install(CODE [[
  set(_vantorim_prefix "${CMAKE_INSTALL_PREFIX}")
  set(_vantorim_record_dir "${_vantorim_prefix}/${VANTORIM_MANIFEST_DIR}")
  set(_vantorim_record "${_vantorim_record_dir}/install-manifest.txt")
  file(RELATIVE_PATH _vantorim_root "${_vantorim_record_dir}" "${_vantorim_prefix}")
  string(REGEX REPLACE "/$" "" _vantorim_root "${_vantorim_root}")
  set(_vantorim_text "# Vantorim Steerhall: the files this installation put in place, with their SHA-256.\n")
  string(APPEND _vantorim_text "# The uninstall removes the listed files that are unchanged; check them with\n")
  string(APPEND _vantorim_text "# cd <prefix> && sha256sum -c ${VANTORIM_MANIFEST_DIR}/install-manifest.txt\n")
  string(APPEND _vantorim_text "# root: ${_vantorim_root}\n")
  set(_vantorim_files ${CMAKE_INSTALL_MANIFEST_FILES})
  list(REMOVE_DUPLICATES _vantorim_files)
  list(SORT _vantorim_files)
  foreach(_vantorim_file IN LISTS _vantorim_files)
    # The list holds the paths without DESTDIR.
    set(_vantorim_staged "$ENV{DESTDIR}${_vantorim_file}")
    if(_vantorim_file STREQUAL _vantorim_record OR IS_SYMLINK "${_vantorim_staged}"
       OR IS_DIRECTORY "${_vantorim_staged}" OR NOT EXISTS "${_vantorim_staged}")
      continue()
    endif()
    string(FIND "${_vantorim_file}" "${_vantorim_prefix}/" _vantorim_at)
    if(NOT _vantorim_at EQUAL 0)
      message(WARNING "not below the prefix, left out of the install record: ${_vantorim_file}")
      continue()
    endif()
    file(RELATIVE_PATH _vantorim_relative "${_vantorim_prefix}" "${_vantorim_file}")
    file(SHA256 "${_vantorim_staged}" _vantorim_hash)
    string(APPEND _vantorim_text "${_vantorim_hash}  ${_vantorim_relative}\n")
  endforeach()
  message(STATUS "Installing: $ENV{DESTDIR}${_vantorim_record}")
  file(WRITE "$ENV{DESTDIR}${_vantorim_record}" "${_vantorim_text}")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${_vantorim_record}")
]])

# Fails the build when a source includes against the layering:
#   core areas only include the core areas listed below for them (platform at the bottom);
#   no core area but app includes core/app/ (the program's settings, start and uninstall):
#   engines take what they need as parameters or their own area's settings struct;
#   core/app includes another area only for its settings struct (core/<area>/<Name>Settings.h),
#   which it composes into the program's settings;
#   core never includes gui or cli; gui never includes cli, cli never gui;
#   system headers of POSIX and Linux only appear in core/platform;
#   a GUI area (src/gui/<area>) includes from another GUI area only gui/common
#   and the published headers listed below, never that area's internals.
# Run as: cmake -DSOURCE_DIR=<src> -DSTAMP=<file> -P CheckLayers.cmake

# Which other core areas each core area may include. A new area gets a line here.
cmake_minimum_required(VERSION 3.25)

set(allowed_platform "")
set(allowed_common "platform")
set(allowed_formats "platform;common")
set(allowed_fileinfo "platform;common;formats;fileops")
set(allowed_search "platform;common;formats;fileinfo")
set(allowed_app "platform;common")  # plus other areas' *Settings.h, see below
set(allowed_rename "platform;common;formats;fileinfo;search")
set(allowed_folders "platform;common;formats;search;rename")
set(allowed_fileops "platform;common;formats;search;rename")
set(allowed_garbage "platform;common;formats;fileinfo;search;rename")
set(allowed_computer "platform;common;search")

# The headers one GUI area may include from another: the main window and its
# start-up (for the program's entry), and the panels and windows the main
# window creates. Everything else in a GUI area is its own business. A new
# panel the main window creates gets a line here.
set(published_gui_headers
  # main window and start-up
  gui/app/Application.h
  gui/app/FormHaupt.h
  gui/app/StartUp.h
  # the explorer's two panes and the area holding them
  gui/explorer/ExplorerArea.h
  gui/explorer/ExplorerPane.h
  # tool panels
  gui/computer/ComputerInfo.h
  gui/fileinfo/FileInfos.h
  gui/fileops/FileAttributes.h
  gui/fileops/FileSortingPanel.h
  gui/folders/FolderRenamePanel.h
  gui/folders/FolderSeriesPanel.h
  gui/folders/FolderStatistic.h
  gui/folders/FolderStructurePanel.h
  gui/garbage/FileDuplicates.h
  gui/garbage/FileJpegTester.h
  gui/rename/FileList.h
  gui/rename/FileRename.h
  gui/rename/FilenamePreview.h
  gui/rename/MP3TagAdjustments.h
  gui/search/FileSearch.h
  gui/search/IconExtraction.h
  gui/viewer/FileViewer.h
  # windows and dialogs the main window opens
  gui/dialogs/FormInfo.h
  gui/dialogs/FormOptionen.h
  gui/dialogs/FormSprache.h
  gui/dialogs/HistoryDialog.h
  gui/viewer/HelpWindow.h
  gui/viewer/ThumbForm.h
)

set(system_headers "unistd\\.h|fcntl\\.h|dirent\\.h|sys/[a-z_]+\\.h|pwd\\.h|grp\\.h|mntent\\.h|linux/[a-z_]+\\.h|poll\\.h|signal\\.h|csignal|dlfcn\\.h")

set(problems "")
file(GLOB_RECURSE sources "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.h")
foreach(file IN LISTS sources)
  file(RELATIVE_PATH rel "${SOURCE_DIR}" "${file}")
  string(REGEX MATCH "^[a-z]+" layer "${rel}")
  set(area "")
  set(gui_area "")
  if(layer STREQUAL "gui")
    string(REGEX REPLACE "^gui/([a-z]+)/.*" "\\1" gui_area "${rel}")
    if(gui_area STREQUAL rel)
      set(gui_area "")  # the program's entry, directly in src/gui
    endif()
  endif()
  if(layer STREQUAL "core")
    string(REGEX REPLACE "^core/([a-z]+)/.*" "\\1" area "${rel}")
    if(area STREQUAL rel)
      continue()
    endif()
  endif()
  file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*" "\\1" inc "${line}")
    if(inc MATCHES "^(${system_headers})$" AND NOT area STREQUAL "platform")
      list(APPEND problems "${rel}: system header <${inc}> outside core/platform")
    elseif(inc MATCHES "^(core|gui|cli)/")
      string(REGEX MATCH "^[a-z]+" target_layer "${inc}")
      if(layer STREQUAL "core")
        if(NOT target_layer STREQUAL "core")
          list(APPEND problems "${rel}: core includes ${inc}")
        else()
          string(REGEX REPLACE "^core/([a-z]+)/.*" "\\1" target_area "${inc}")
          if(target_area STREQUAL "app" AND NOT area STREQUAL "app")
            list(APPEND problems "${rel}: core areas other than app must not include core/app/ (${inc}): take the values as parameters or the area's settings struct")
          elseif(area STREQUAL "app" AND inc MATCHES "^core/[a-z]+/[A-Za-z]*Settings\\.h$")
            # the program's settings are composed of the areas' settings structs
          elseif(NOT target_area STREQUAL area)
            if(NOT DEFINED allowed_${area})
              list(APPEND problems "${rel}: core area '${area}' has no line in cmake/CheckLayers.cmake")
            elseif(NOT target_area IN_LIST allowed_${area})
              list(APPEND problems "${rel}: core/${area} may not include ${inc}")
            endif()
          endif()
        endif()
      elseif(layer STREQUAL "gui" AND target_layer STREQUAL "cli")
        list(APPEND problems "${rel}: gui includes ${inc}")
      elseif(layer STREQUAL "gui" AND target_layer STREQUAL "gui")
        string(REGEX REPLACE "^gui/([a-z]+)/.*" "\\1" target_area "${inc}")
        if(NOT target_area STREQUAL gui_area AND NOT target_area STREQUAL "common"
           AND NOT inc IN_LIST published_gui_headers)
          list(APPEND problems "${rel}: ${inc} is internal to gui/${target_area} (only gui/common and the published headers in cmake/CheckLayers.cmake)")
        endif()
      elseif(layer STREQUAL "cli" AND target_layer STREQUAL "gui")
        list(APPEND problems "${rel}: cli includes ${inc}")
      endif()
    endif()
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "Includes against the layering:\n  ${text}")
endif()
file(TOUCH "${STAMP}")

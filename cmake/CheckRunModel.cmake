# Fails the build when code outside the run model's executors calls the
# platform functions that rename, move, trash, create or write files, so that a
# new tool cannot grow its own loop beside executeRun and the journal.
# Run as: cmake -DSOURCE_DIR=<src> -DSTAMP=<file> -P CheckRunModel.cmake
cmake_minimum_required(VERSION 3.25)

# A safe write of a file's whole content: constructing a SafeFileWriter (its
# open() makes the file, its commit() puts it in place).
set(writer "SafeFileWriter([ \t]+[A-Za-z_][A-Za-z0-9_]*)?[ \t]*[({]")

set(changing "cutFileAt|renameNoReplace|renameThroughTemporaryName|copyNoOverwrite|copyNoOverwriteAt|makePath|makeFolder|makeFolderAt|makeSymbolicLink|moveIntoFolder|removeEmptyFolder|removeFileAt|moveToTrash|restoreFromTrash|writeFileSafely|patchFileInPlace|setAttributes|setAttribute|setFileTimes|setCreationTime|restoreMode|replaceBySharedCopy|replaceByIndependentCopy")

# The executors: the actions that carry out the steps of executeRun.
set(executors
  core/common/RunModel.cpp
  core/common/ShareState.cpp
  core/common/WholeFileRewrite.cpp
  core/fileinfo/IptcData.cpp
  core/fileinfo/ItemStamps.cpp
  core/fileops/AttributeRun.cpp
  core/fileops/AttributeState.cpp
  core/fileops/ExplorerChanges.cpp
  core/fileops/FileSorting.cpp
  core/fileops/RunUndo.cpp
  core/folders/FolderSeries.cpp
  core/folders/FolderStructure.cpp
  core/formats/FolderTree.cpp
  core/formats/ID3Tag.cpp
  core/formats/IconWriter.cpp
  core/garbage/GarbageRun.cpp
  core/garbage/JpegTester.cpp
  core/rename/RenameRun.cpp)

# Files the program keeps for itself, written through the safe write: the
# settings, the lists of libraries, caches, the records of runs, the
# uninstaller's own files.
set(own_files
  core/app/Settings.cpp
  core/app/DllList.cpp
  core/app/Uninstall.cpp
  core/common/OperationLog.cpp
  core/common/Journal.cpp
  core/common/TextFile.cpp
  core/fileinfo/SharedThumbnails.cpp
  core/search/CatalogStore.cpp)

# Places that still change files in a loop of their own; each leaves this
# list when it runs through executeRun. Empty now: every change is a run; a
# place added here needs a reason in its commit.
set(not_yet_runs)

set(problems "")
file(GLOB_RECURSE sources "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.h")
foreach(file IN LISTS sources)
  file(RELATIVE_PATH rel "${SOURCE_DIR}" "${file}")
  if(rel MATCHES "^core/platform/" OR rel IN_LIST executors OR rel IN_LIST own_files OR rel IN_LIST not_yet_runs)
    continue()
  endif()
  # Windows and widgets have their own setAttribute: outside core only the
  # qualified name counts.
  if(rel MATCHES "^core/")
    set(call "(^|[^A-Za-z0-9_])((${changing})[ \t]*\\(|${writer})")
  else()
    set(call "platform::((${changing})[ \t]*\\(|${writer})")
  endif()
  file(STRINGS "${file}" calls REGEX "${call}")
  foreach(line IN LISTS calls)
    string(STRIP "${line}" line)
    # A comment naming a function is no call.
    if(line MATCHES "^//")
      continue()
    endif()
    list(APPEND problems "${rel}: ${line}")
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "Files changed outside the run model (make it a run through executeRun, "
                      "or name the file in cmake/CheckRunModel.cmake if it writes the program's own files):\n  ${text}")
endif()
file(TOUCH "${STAMP}")

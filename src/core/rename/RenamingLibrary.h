#pragma once
// External renaming libraries: shared libraries exporting
// "Neuen_Dateinamen_bestimmen" (the new name of one file) and
// "Funktions_Beschreibung" (a text for the user). A library is loaded for one
// use and released again, so it may be replaced while the program runs.
// Libraries come only from the program folder, the folder of the shipped ones
// (lib/<multiarch>/vantorim/plugins of the installation) and the plugin folder.

#include "core/common/RunModel.h"
#include "core/rename/Gathering.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vantorim::rename {

enum class LibraryError {
  None,
  NotFound,      // no such library, it cannot be loaded, or the function is missing
  NotTrusted,    // the file or its folder can be changed by other users
  OutsideFolders // a path outside the program, shipped-library and plugin folders
};

// The English message (context "vantorim::rename"); %1 gets `arg`.
const char* libraryMessageSource(LibraryError error);
QString libraryMessageText(LibraryError error, const QString& arg = {});

struct LibraryLocation {
  QString path;                    // absolute, when found and allowed
  LibraryError error = LibraryError::None;
  QString detail;                  // why it was refused
};

// Finds `name` in `folders` (the first folder holding it); a name with a '/'
// must lie directly in one of them. Checks that it may be loaded.
LibraryLocation locateLibrary(const QString& name, const QStringList& folders);
LibraryLocation locateLibrary(const QString& name);

// The file names matching "*.so*" in `folders`, sorted, without doubles.
QStringList availableLibraries(const QStringList& folders);
QStringList availableLibraries();

struct LibraryOutcome {
  Message targetMessage = Message::None;  // the destination check failed (abort)
  LibraryError error = LibraryError::None;  // reported; every name stays as it is
  QString errorArg;                         // the library name
  QString detail;                           // why, for logs and the command line
  QList<common::ItemFailure> failures;      // files that keep their name (no new path)
  bool aborted() const { return targetMessage != Message::None; }
};

// The rule of mode 10: loads the library, asks it for the name of every entry
// of lists.newPaths (the file name with extension) and places the answers as
// the other rules do. Without the library or its function every name stays;
// an answer that is null, empty, ".", "..", holds a '/' or is not UTF-8 fails
// that file, which keeps its name. The library is released in every case.
LibraryOutcome applyLibraryRule(const QString& library, const Placement& placement, NameLists& lists,
                                const QStringList& folders);
LibraryOutcome applyLibraryRule(const QString& library, const Placement& placement, NameLists& lists);

struct LibraryDescription {
  LibraryError error = LibraryError::None;
  QString text;
  QString detail;
};

// The text of "Funktions_Beschreibung" of the library.
LibraryDescription describeLibrary(const QString& library, const QStringList& folders);
LibraryDescription describeLibrary(const QString& library);

}  // namespace vantorim::rename

#pragma once
// Removing the program from the computer. The program cannot delete its own
// files while it runs, so the removal is left to a shell script that waits for
// the program to end. The script lives in a private folder (mode 0700, a
// random name) so that no other user can plant or replace it, removes only the
// regular files planned here (never what a link points to), then the folders
// that became empty, then itself and its folder.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace vantorim::app {

// Where the program and the user's files are.
struct ProgramLocation {
  QString executable;        // the running program, absolute
  QString dataFolder;        // its read-only data (help, translations), trailing '/'
  QStringList userFolders;   // the user's data and cache folders of the program
  bool ownedByPackage = false;  // the package manager installed the program
};

// The program's files on this computer.
ProgramLocation currentProgramLocation();

struct UninstallPlan {
  QStringList files;    // regular files to remove, absolute
  QStringList folders;  // folders to remove when empty afterwards, deepest first
  // The program files are left to the package manager; only the user's files go.
  bool programLeftToPackageManager = false;
};

// The files of the program (unless a package owns it): the executable, the
// command-line program beside it, the help pages and text files of the
// program folder, and every regular file of the data folder with its
// "translations" and "screenshots" folders when the data folder is a folder of
// its own, with the desktop entry, icons, manual pages and completion when the
// program sits in a prefix (<prefix>/bin, <prefix>/share/vantorim); and all
// regular files below the user's folders. Links are never
// listed, and folders behind links are not entered.
UninstallPlan planUninstall(const ProgramLocation& location);

// The shell script that carries the plan out once process `pid` has ended
// (waiting at most `maxWaitSeconds`), then deletes `scriptFile` and its folder.
QByteArray uninstallScript(const UninstallPlan& plan, qint64 pid, const QString& scriptFile,
                           int maxWaitSeconds = 120);

struct UninstallStart {
  bool ok = false;
  QString error;       // why nothing was started
  QString scriptFile;  // the script written
};

// Writes the script into a new private folder below `temporaryFolder`. The
// script is not started.
UninstallStart writeUninstallScript(const UninstallPlan& plan, qint64 pid, const QString& temporaryFolder);

// Writes the script for this process into the temporary folder.
UninstallStart writeUninstallScript(const UninstallPlan& plan);

// Removes a written script and its private folder again (when the uninstall
// is not carried out after all).
void discardUninstallScript(const QString& scriptFile);

// Starts a written script detached with /bin/sh; on failure the script and its
// folder are removed again and the reason returned.
QString launchUninstallScript(const QString& scriptFile);

namespace testseam {
// Takes the place of starting the script when set (tests read the script).
inline std::function<bool(const QString& scriptFile)> startScript;
}  // namespace testseam

}  // namespace vantorim::app

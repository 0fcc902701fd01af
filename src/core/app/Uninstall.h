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

// The record an installation writes of its files: one line per file, its
// SHA-256 in hex, two spaces and its path below the installation folder (the
// layout of sha256sum), after a line "# root: R" that gives that folder
// relative to the record's own. It lies in the data folder.
inline constexpr const char* kInstallManifestName = "install-manifest.txt";

struct InstallManifest {
  bool ok = false;
  QString error;             // why it cannot be used
  QString root;              // the installation folder, absolute, without trailing '/'
  QStringList files;         // absolute paths below root
  QList<QByteArray> hashes;  // SHA-256 of each file, lower-case hex
};

// Reads a record; every path must stay below its root.
InstallManifest readInstallManifest(const QString& path);

// SHA-256 of a file in lower-case hex, read in blocks; empty when unreadable.
QByteArray fileSha256(const QString& path);

// Where the program and the user's files are.
struct ProgramLocation {
  QString executable;              // the running program, absolute
  QString dataFolder;              // its read-only data (help, translations) and install record, trailing '/'
  QStringList programDataFolders;  // the program's own data of the user (caches): removed as a whole
  QString workingFolder;           // the default working folder: the user's own files (trees, lists, logs, libraries)
  bool ownedByPackage = false;     // the package manager installed the program
};

// The program's files on this computer.
ProgramLocation currentProgramLocation();

struct UninstallPlan {
  QStringList files;    // regular files to remove, absolute
  QStringList folders;  // folders to remove when empty afterwards, deepest first
  // The user's own files in the working folder: kept unless the user chooses
  // them (chooseUserFiles).
  QStringList optionalFiles;
  QStringList optionalFolders;
  QStringList changedFiles;  // installed files changed since: kept
  QString manifest;          // the install record followed; empty when there is none
  QString manifestError;     // a record that was found but cannot be used
  // The program files are left to the package manager; only the user's files go.
  bool programLeftToPackageManager = false;
  // No usable install record: the program's files stay where they are, only
  // the user's settings, data and cache go.
  bool programFilesKept() const { return !programLeftToPackageManager && manifest.isEmpty(); }
};

// The program's files are those of its install record whose path and content
// are still as installed (a changed file stays and is listed); a folder is
// planned only when it holds nothing but installed files, so a program started
// from a folder with other files never removes that folder. Without a record
// (or for a package) no program file is listed. The program data folders go as
// a whole; the files below the working folder are optional. Links are never
// listed, and folders behind links are not entered.
UninstallPlan planUninstall(const ProgramLocation& location);

// Adds the optional user files to the files removed (when `remove`), or leaves
// them out for good.
void chooseUserFiles(UninstallPlan& plan, bool remove);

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

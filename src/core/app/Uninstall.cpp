/*
 * Plans and carries out the removal of the installed program. planUninstall gathers the files of
 * the install record, keeping those whose SHA-256 no longer matches, plus the cache folders, and
 * lists the working folder's contents as optional; chooseUserFiles then adds or drops those
 * optional entries. uninstallScript turns the plan into a shell script that waits for this process
 * to end and then removes listed regular files and empty folders; writeUninstallScript puts it
 * into a private temporary folder, and launchUninstallScript starts it detached. Symbolic links
 * are skipped when planning and again inside the script.
 */
#include "core/app/Uninstall.h"

#include "core/common/LogCategories.h"
#include "core/platform/DataFolder.h"
#include "core/platform/FileAccess.h"
#include "core/platform/NativePath.h"
#include "core/platform/PackageOwner.h"
#include "core/platform/SafeWrite.h"
#include "core/platform/SpecialFolders.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>

namespace vantorim::app {

namespace {

// Stops at one character so the root "/" stays "/", while "/a//" becomes "/a".
QString withoutSlash(QString path) {
  while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
  return path;
}

// A regular file, not a link to one.
bool isPlainFile(const QString& path) {
  const QFileInfo info(path);
  return !info.isSymLink() && info.isFile();
}

bool isPlainFolder(const QString& path) {
  const QFileInfo info(path);
  return !info.isSymLink() && info.isDir();
}

// Adds the folder itself after its contents; a folder that is a link or missing adds nothing, not
// even itself. Without `recursive`, subfolders are neither listed nor entered.
void addFilesOf(const QString& folder, bool recursive, QStringList& files, QStringList& folders) {
  if (!isPlainFolder(folder)) return;
  const auto flags = recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, flags);
  while (it.hasNext()) {
    const QString path = it.next();
    const QFileInfo info = it.fileInfo();
    if (info.isSymLink()) continue;  // QDirIterator does not enter linked folders either
    if (info.isFile())
      files << path;
    else if (info.isDir() && recursive)
      folders << path;
  }
  folders << folder;
}

// Sorts by the number of '/' so "/a/b/c" comes before "/a/b": a parent can only be removed with
// rmdir once its children are gone. The stable sort keeps the input order among equal depths.
void sortDeepestFirst(QStringList& folders) {
  folders.removeDuplicates();
  std::stable_sort(folders.begin(), folders.end(), [](const QString& a, const QString& b) {
    return a.count(QLatin1Char('/')) > b.count(QLatin1Char('/'));
  });
}

// Whether `folder` holds nothing but `installed` files (in any depth) and no link.
bool holdsOnlyInstalled(const QString& folder, const QSet<QString>& installed) {
  // Subfolders are entered and only their files are checked; a folder with no files at all counts
  // as holding only installed ones.
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QFileInfo info = it.fileInfo();
    if (info.isSymLink()) return false;
    if (info.isDir()) continue;
    if (!installed.contains(path)) return false;
  }
  return true;
}

// One shell word: single quotes, a quote inside as '\''.
QByteArray shellQuoted(const QString& path) {
  // For example a'b becomes 'a'\''b', which the shell reads back as a'b.
  QByteArray bytes = platform::nativePath(path);
  bytes.replace('\'', "'\\''");
  return '\'' + bytes + '\'';
}

}  // namespace

// Gives an empty result when the file cannot be opened or read, which never equals a 64-digit
// record hash; toHex gives lowercase digits like those the record must hold.
QByteArray fileSha256(const QString& path) {
  QFile f;
  if (!platform::openForReading(f, path)) return {};
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!hash.addData(&f)) return {};
  return hash.result().toHex();
}

// The record holds "# root: PATH" lines, taken relative to the record's folder, and file lines of
// 64 lowercase hex digits, two spaces and a path relative to the latest root. Blank lines and
// other '#' lines are skipped; a single bad line empties the whole file list.
InstallManifest readInstallManifest(const QString& path) {
  InstallManifest m;
  QFile f;
  QString why;
  if (!platform::openForReading(f, path, &why)) {
    m.error = QStringLiteral("the install record %1 cannot be read: %2").arg(path, why);
    qCWarning(lcApp) << "uninstall:" << m.error;
    return m;
  }
  const QString folder = QFileInfo(path).absolutePath();
  QString root;
  int lineNumber = 0;
  const auto fail = [&](const QString& text) {
    m.error = QStringLiteral("the install record %1 is damaged in line %2: %3").arg(path).arg(lineNumber).arg(text);
    m.files.clear();
    m.hashes.clear();
    return m;
  };
  while (!f.atEnd()) {
    QByteArray line = f.readLine(64 * 1024);
    ++lineNumber;
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    if (line.isEmpty()) continue;
    if (line.startsWith('#')) {
      if (line.startsWith("# root: ")) {
        // Eight bytes is the length of "# root: "; e.g. "# root: .." in a record inside
        // /opt/x/data gives the root /opt/x.
        root = QDir::cleanPath(folder + QLatin1Char('/') + platform::pathFromNative(line.mid(8)));
      }
      continue;
    }
    if (root.isEmpty()) return fail(QStringLiteral("no root line before the first file"));
    const QByteArray hash = line.left(64);
    // At least 67 bytes means 64 digits, two spaces and a path of at least one character.
    if (line.size() < 67 || line.mid(64, 2) != "  " ||
        !std::all_of(hash.begin(), hash.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }))
      return fail(QStringLiteral("not a SHA-256 and a path"));
    const QString relative = platform::pathFromNative(line.mid(66));
    const QString full = QDir::cleanPath(root + QLatin1Char('/') + relative);
    // After cleaning, a path such as "../etc/x" no longer starts with the root and is refused, as
    // is an absolute path.
    if (relative.startsWith(QLatin1Char('/')) || !full.startsWith(root + QLatin1Char('/')))
      return fail(QStringLiteral("the path leads out of the installation folder"));
    m.files << full;
    m.hashes << hash;
  }
  // A record with no root line fails even when it lists no files.
  if (root.isEmpty()) return fail(QStringLiteral("no root line"));
  m.root = root;
  m.ok = true;
  return m;
}

ProgramLocation currentProgramLocation() {
  ProgramLocation loc;
  loc.executable = QCoreApplication::applicationFilePath();
  loc.dataFolder = platform::dataFolder();
  loc.programDataFolders = {platform::cacheFolder()};
  loc.workingFolder = platform::defaultWorkingDirectory();
  loc.ownedByPackage = platform::isOwnedByPackage(loc.executable);
  return loc;
}

UninstallPlan planUninstall(const ProgramLocation& location) {
  UninstallPlan plan;
  // A program owned by a package keeps its record unread: only the cache folders and the working
  // folder are planned.
  plan.programLeftToPackageManager = location.ownedByPackage;
  QStringList files, folders;
  if (!location.ownedByPackage && !location.dataFolder.isEmpty()) {
    const QString record = withoutSlash(location.dataFolder) + QLatin1Char('/') + QLatin1String(kInstallManifestName);
    if (isPlainFile(record)) {
      const InstallManifest m = readInstallManifest(record);
      if (!m.ok) {
        plan.manifestError = m.error;
      } else {
        plan.manifest = record;
        // The record itself counts as installed so the folder that holds it can still be removed.
        QSet<QString> installed{record};
        QSet<QString> parents;
        for (qsizetype i = 0; i < m.files.size(); ++i) {
          const QString& path = m.files.at(i);
          installed.insert(path);
          // Collects every folder between the file and the root, excluding the root, which is
          // added once after the loop.
          for (QString up = QFileInfo(path).absolutePath(); up.startsWith(m.root + QLatin1Char('/'));
               up = QFileInfo(up).absolutePath())
            parents.insert(up);
          // Such a path is neither removed nor reported as changed, but stays in `installed`.
          if (!isPlainFile(path)) continue;  // gone, or a link put in its place
          // A changed file stays on disk, so any folder that holds it stays too, as its rmdir will
          // fail.
          if (fileSha256(path) == m.hashes.at(i)) files << path;
          else plan.changedFiles << path;
        }
        files << record;
        for (QString up = QFileInfo(record).absolutePath(); up.startsWith(m.root + QLatin1Char('/'));
             up = QFileInfo(up).absolutePath())
          parents.insert(up);
        parents.insert(m.root);
        // A folder goes (when empty afterwards) only when nothing but installed
        // files are in it: never a shared folder such as ~/Downloads or /usr/bin.
        for (const QString& folder : parents)
          if (isPlainFolder(folder) && holdsOnlyInstalled(folder, installed)) folders << folder;
      }
    }
  }
  // Program data folders go with all their contents, whether or not an install record exists.
  for (const QString& own : location.programDataFolders) {
    if (!own.isEmpty()) addFilesOf(withoutSlash(own), true, files, folders);
  }
  if (!location.workingFolder.isEmpty()) {
    const QString work = withoutSlash(location.workingFolder);
    // The working folder's contents become optional; the folder itself moves to the required list,
    // where the script's rmdir removes it only if it is empty by then.
    addFilesOf(work, true, plan.optionalFiles, plan.optionalFolders);
    plan.optionalFolders.removeAll(work);
    if (isPlainFolder(work)) folders << work;  // goes when nothing is left in it
  }
  files.removeDuplicates();
  plan.optionalFiles.removeDuplicates();
  sortDeepestFirst(folders);
  sortDeepestFirst(plan.optionalFolders);
  plan.files = files;
  plan.folders = folders;
  return plan;
}

// Afterwards the optional lists are empty either way, so a second call changes nothing.
void chooseUserFiles(UninstallPlan& plan, bool remove) {
  if (remove) {
    plan.files << plan.optionalFiles;
    plan.folders << plan.optionalFolders;
    plan.files.removeDuplicates();
    sortDeepestFirst(plan.folders);
  }
  plan.optionalFiles.clear();
  plan.optionalFolders.clear();
}

QByteArray uninstallScript(const UninstallPlan& plan, qint64 pid, const QString& scriptFile, int maxWaitSeconds) {
  QByteArray s;
  s += "#!/bin/sh\n";
  s += "# Removes Vantorim Steerhall once the program has ended.\n";
  s += "# Only regular files listed here are removed; links are left alone.\n";
  s += "pid=" + QByteArray::number(pid) + "\n";
  // Five tries per second of 0.2-second sleeps, e.g. 30 seconds gives 150 tries; the loop ends
  // early once kill -0 finds the process gone, and removal goes ahead even if it never ends.
  s += "tries=" + QByteArray::number(qint64(maxWaitSeconds) * 5) + "\n";
  s += "while [ \"$tries\" -gt 0 ] && kill -0 \"$pid\" 2>/dev/null; do\n";
  s += "  tries=$((tries - 1))\n";
  // Where sleep does not take fractions, each try waits one second, so the wait can be up to five
  // times longer.
  s += "  sleep 0.2 2>/dev/null || sleep 1\n";
  s += "done\n";
  s += "remove_file() {\n";
  // A path without '/' is skipped, and so is any file whose parent folder is a link.
  s += "  case \"$1\" in */*) ;; *) return ;; esac\n";
  s += "  [ -L \"${1%/*}\" ] && return\n";
  s += "  if [ ! -L \"$1\" ] && [ -f \"$1\" ]; then rm -f -- \"$1\"; fi\n";
  s += "}\n";
  s += "remove_folder() {\n";
  // rmdir removes only empty folders; its error for a folder that still holds something is
  // discarded.
  s += "  if [ ! -L \"$1\" ] && [ -d \"$1\" ]; then rmdir -- \"$1\" 2>/dev/null; fi\n";
  s += "}\n";
  for (const QString& f : plan.files) s += "remove_file " + shellQuoted(f) + "\n";
  for (const QString& d : plan.folders) s += "remove_folder " + shellQuoted(d) + "\n";
  const QString folder = QFileInfo(scriptFile).absolutePath();
  // The script removes itself and then its own folder last, after everything else.
  s += "rm -f -- " + shellQuoted(scriptFile) + "\n";
  s += "rmdir -- " + shellQuoted(folder) + " 2>/dev/null\n";
  s += "exit 0\n";
  return s;
}

UninstallStart writeUninstallScript(const UninstallPlan& plan, qint64 pid, const QString& temporaryFolder) {
  UninstallStart result;
  // QTemporaryDir makes the folder with a random name and mode 0700 in one
  // step, so nobody else can have created or can enter it.
  QTemporaryDir dir(withoutSlash(temporaryFolder) + QStringLiteral("/vantorim-uninstall-XXXXXX"));
  if (!dir.isValid()) {
    result.error = dir.errorString();
    qCWarning(lcApp) << "uninstall: no temporary folder:" << result.error;
    return result;
  }
  const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                    QFile::WriteOther | QFile::ExeOther;
  // The permissions are checked again so the script is never written into a folder that group or
  // others can enter.
  if (QFile::permissions(dir.path()) & others) {
    result.error = QStringLiteral("the folder %1 is open to other users").arg(dir.path());
    return result;
  }
  const QString script = dir.filePath(QStringLiteral("uninstall.sh"));
  platform::SafeWriteOptions options;
  // Writing fails rather than replacing a file that is already at that path.
  options.replaceExisting = false;
  options.newFileMode = 0700;
  const platform::OpResult written = platform::writeFileSafely(script, uninstallScript(plan, pid, script), options);
  if (!written) {
    result.error = written.error;
    qCWarning(lcApp) << "uninstall: the script cannot be written:" << result.error;
    return result;
  }
  // Without this, the QTemporaryDir destructor would delete the folder and the script on return;
  // on every early return above it still does.
  dir.setAutoRemove(false);
  result.ok = true;
  result.scriptFile = script;
  return result;
}

UninstallStart writeUninstallScript(const UninstallPlan& plan) {
  return writeUninstallScript(plan, QCoreApplication::applicationPid(), platform::temporaryFolder());
}

void discardUninstallScript(const QString& scriptFile) {
  QFile::remove(scriptFile);
  QDir().rmdir(QFileInfo(scriptFile).absolutePath());
}

// A test hook can replace the process start; otherwise /bin/sh runs the script detached with the
// root folder as its working folder. An empty result means it started; on failure the script and
// its folder are removed.
QString launchUninstallScript(const QString& scriptFile) {
  const bool started = testseam::startScript
                           ? testseam::startScript(scriptFile)
                           : QProcess::startDetached(QStringLiteral("/bin/sh"), {scriptFile}, QDir::rootPath());
  if (started) return {};
  discardUninstallScript(scriptFile);
  return QStringLiteral("/bin/sh could not be started");
}

}  // namespace vantorim::app

#include "core/app/Uninstall.h"

#include "core/platform/DataFolder.h"
#include "core/platform/NativePath.h"
#include "core/platform/PackageOwner.h"
#include "core/platform/SafeWrite.h"
#include "core/platform/SpecialFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>

namespace vantorim::app {

namespace {

// Files the program folder may hold besides the executable.
const QStringList& programFolderFiles() {
  static const QStringList names = {QStringLiteral("vantorim-cli"), QStringLiteral("Vantorim_Hilfe.html"),
                                    QStringLiteral("Vantorim_Help.html"), QStringLiteral("liesmich.txt"),
                                    QStringLiteral("readme.txt")};
  return names;
}

// Files a prefix installation puts beside share/vantorim, relative to the prefix.
QStringList prefixFiles() {
  QStringList files = {QStringLiteral("share/applications/com.belvantic.vantorim.desktop"),
                       QStringLiteral("share/metainfo/com.belvantic.vantorim.metainfo.xml"),
                       QStringLiteral("share/icons/hicolor/scalable/apps/vantorim.svg"),
                       QStringLiteral("share/man/man1/vantorim.1.gz"),
                       QStringLiteral("share/man/man1/vantorim-cli.1.gz"),
                       QStringLiteral("share/bash-completion/completions/vantorim-cli")};
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
    files << QStringLiteral("share/icons/hicolor/%1x%1/apps/vantorim.png").arg(size);
  return files;
}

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

// One shell word: single quotes, a quote inside as '\''.
QByteArray shellQuoted(const QString& path) {
  QByteArray bytes = platform::nativePath(path);
  bytes.replace('\'', "'\\''");
  return '\'' + bytes + '\'';
}

}  // namespace

ProgramLocation currentProgramLocation() {
  ProgramLocation loc;
  loc.executable = QCoreApplication::applicationFilePath();
  loc.dataFolder = platform::dataFolder();
  loc.userFolders = {platform::defaultWorkingDirectory(), platform::cacheFolder()};
  loc.ownedByPackage = platform::isOwnedByPackage(loc.executable);
  return loc;
}

UninstallPlan planUninstall(const ProgramLocation& location) {
  UninstallPlan plan;
  plan.programLeftToPackageManager = location.ownedByPackage;
  QStringList files, folders;
  if (!location.ownedByPackage && !location.executable.isEmpty()) {
    const QFileInfo exe(location.executable);
    const QString programFolder = withoutSlash(exe.absolutePath());
    const QString dataFolder = withoutSlash(location.dataFolder);
    if (isPlainFile(exe.absoluteFilePath())) files << exe.absoluteFilePath();
    for (const QString& name : programFolderFiles()) {
      const QString path = programFolder + QLatin1Char('/') + name;
      if (isPlainFile(path)) files << path;
    }
    if (!dataFolder.isEmpty() && QFileInfo(dataFolder).absoluteFilePath() != programFolder) {
      // A folder of the program's own: everything in it is the program's.
      for (const char* sub : {"translations", "screenshots"})
        addFilesOf(dataFolder + QLatin1Char('/') + QLatin1String(sub), false, files, folders);
      addFilesOf(dataFolder, false, files, folders);
      // Installed into a prefix (<prefix>/bin and <prefix>/share/vantorim): the
      // desktop entry, icons, manual pages and completion of the same prefix.
      const QString prefix = QFileInfo(programFolder + QStringLiteral("/..")).absoluteFilePath();
      if (QFileInfo(dataFolder).absoluteFilePath() == prefix + QStringLiteral("/share/vantorim")) {
        for (const QString& relative : prefixFiles()) {
          const QString path = prefix + QLatin1Char('/') + relative;
          if (isPlainFile(path)) files << path;
        }
      }
    } else {
      // A folder shared with other files: only the listed names go, and the
      // folder itself only when nothing else is left in it.
      folders << programFolder;
    }
  }
  for (const QString& user : location.userFolders) {
    if (!user.isEmpty()) addFilesOf(withoutSlash(user), true, files, folders);
  }
  files.removeDuplicates();
  folders.removeDuplicates();
  // Deepest first, so that a folder is empty before its parent is tried.
  std::stable_sort(folders.begin(), folders.end(),
                   [](const QString& a, const QString& b) { return a.count(QLatin1Char('/')) > b.count(QLatin1Char('/')); });
  plan.files = files;
  plan.folders = folders;
  return plan;
}

QByteArray uninstallScript(const UninstallPlan& plan, qint64 pid, const QString& scriptFile, int maxWaitSeconds) {
  QByteArray s;
  s += "#!/bin/sh\n";
  s += "# Removes Vantorim Steerhall once the program has ended.\n";
  s += "# Only regular files listed here are removed; links are left alone.\n";
  s += "pid=" + QByteArray::number(pid) + "\n";
  s += "tries=" + QByteArray::number(qint64(maxWaitSeconds) * 5) + "\n";
  s += "while [ \"$tries\" -gt 0 ] && kill -0 \"$pid\" 2>/dev/null; do\n";
  s += "  tries=$((tries - 1))\n";
  s += "  sleep 0.2 2>/dev/null || sleep 1\n";
  s += "done\n";
  s += "remove_file() {\n";
  s += "  case \"$1\" in */*) ;; *) return ;; esac\n";
  s += "  [ -L \"${1%/*}\" ] && return\n";
  s += "  if [ ! -L \"$1\" ] && [ -f \"$1\" ]; then rm -f -- \"$1\"; fi\n";
  s += "}\n";
  s += "remove_folder() {\n";
  s += "  if [ ! -L \"$1\" ] && [ -d \"$1\" ]; then rmdir -- \"$1\" 2>/dev/null; fi\n";
  s += "}\n";
  for (const QString& f : plan.files) s += "remove_file " + shellQuoted(f) + "\n";
  for (const QString& d : plan.folders) s += "remove_folder " + shellQuoted(d) + "\n";
  const QString folder = QFileInfo(scriptFile).absolutePath();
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
    return result;
  }
  const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                    QFile::WriteOther | QFile::ExeOther;
  if (QFile::permissions(dir.path()) & others) {
    result.error = QStringLiteral("the folder %1 is open to other users").arg(dir.path());
    return result;
  }
  const QString script = dir.filePath(QStringLiteral("uninstall.sh"));
  platform::SafeWriteOptions options;
  options.replaceExisting = false;
  options.newFileMode = 0700;
  const platform::OpResult written = platform::writeFileSafely(script, uninstallScript(plan, pid, script), options);
  if (!written) {
    result.error = written.error;
    return result;
  }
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

QString launchUninstallScript(const QString& scriptFile) {
  const bool started = testseam::startScript
                           ? testseam::startScript(scriptFile)
                           : QProcess::startDetached(QStringLiteral("/bin/sh"), {scriptFile}, QDir::rootPath());
  if (started) return {};
  discardUninstallScript(scriptFile);
  return QStringLiteral("/bin/sh could not be started");
}

}  // namespace vantorim::app

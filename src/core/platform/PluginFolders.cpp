/*
 * Works out which folders renaming libraries are loaded from and whether one library file may be
 * loaded. pluginFolder, shippedLibraryFolder and libraryFolders build the search list in order
 * from the environment, the program folder and two build-time macros. libraryLoadRefusal passes
 * the link's folder, its target's folder and the target file to ownershipRefusal in turn and
 * returns the first reason it gets. Paths reach stat() as their native bytes, so names that are
 * not valid UTF-8 are checked as they lie on disk.
 */
#include "core/platform/PluginFolders.h"

#include "core/platform/NativePath.h"
#include "core/platform/PathText.h"
#include "core/platform/SpecialFolders.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

// Where the installed program's shipped libraries lie, relative to the
// program folder; and the build tree's plugin folder (set only for builds
// that may find their files in the build tree).
#ifndef VANTORIM_PLUGIN_DIR_FROM_PROGRAM
#define VANTORIM_PLUGIN_DIR_FROM_PROGRAM "../lib/vantorim/plugins"
#endif
#ifndef VANTORIM_BUILD_PLUGIN_DIR
#define VANTORIM_BUILD_PLUGIN_DIR ""
#endif

namespace vantorim::platform {

namespace {

// Why `path` (a file or a folder) is not safe; empty when it is.
QString ownershipRefusal(const QString& path, bool folder) {
  // stat follows links, so the status checked is that of what the path resolves to; a failing stat
  // is reported as unreadable, whatever its errno.
  struct stat st {};
  if (::stat(nativePath(path).constData(), &st) != 0) return QStringLiteral("%1 cannot be read").arg(path);
  if (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode))
    return QStringLiteral("%1 is not a %2").arg(path, folder ? QStringLiteral("folder") : QStringLiteral("file"));
  if (st.st_mode & (S_IWGRP | S_IWOTH))
    return QStringLiteral("%1 can be changed by other users").arg(path);
  // Files of root pass as well as files of the current user.
  if (st.st_uid != ::getuid() && st.st_uid != 0)
    return QStringLiteral("%1 belongs to another user").arg(path);
  return {};
}

}  // namespace

QString pluginFolder() {
  QString base = qEnvironmentVariable("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored, and ~/.local/share is used instead.
  if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + QStringLiteral("/.local/share");
  return QDir::cleanPath(base + QStringLiteral("/Belvantic/Vantorim/plugins")) + u'/';
}

QString shippedLibraryFolderFor(const QString& programFolder, const QString& fromProgram,
                                const QString& buildTreeFolder) {
  if (!programFolder.isEmpty() && !fromProgram.isEmpty()) {
    // Example: "/usr/bin" and "../lib/vantorim/plugins" clean to "/usr/lib/vantorim/plugins".
    const QString installed = QDir::cleanPath(withSlash(programFolder) + fromProgram);
    if (QFileInfo(installed).isDir()) return withSlash(installed);
  }
  if (!buildTreeFolder.isEmpty() && QFileInfo(buildTreeFolder).isDir()) return withSlash(QDir::cleanPath(buildTreeFolder));
  return {};
}

QString shippedLibraryFolder() {
  return shippedLibraryFolderFor(programFolder(), QStringLiteral(VANTORIM_PLUGIN_DIR_FROM_PROGRAM),
                                 QStringLiteral(VANTORIM_BUILD_PLUGIN_DIR));
}

QStringList libraryFolders() {
  QStringList folders{programFolder()};
  // contains() compares text, so two spellings of one folder would both be listed.
  if (const QString shipped = shippedLibraryFolder(); !shipped.isEmpty() && !folders.contains(shipped))
    folders << shipped;
  if (const QString own = pluginFolder(); !folders.contains(own)) folders << own;
  return folders;
}

QString libraryLoadRefusal(const QString& path) {
  const QFileInfo link(path);
  // absolutePath does not resolve the last component, so this is the folder that holds the name
  // asked for, before any link is followed.
  QString why = ownershipRefusal(link.absolutePath(), true);
  if (!why.isEmpty()) return why;
  const QString target = link.canonicalFilePath();
  if (target.isEmpty()) return QStringLiteral("%1 cannot be read").arg(path);
  why = ownershipRefusal(QFileInfo(target).absolutePath(), true);
  if (!why.isEmpty()) return why;
  return ownershipRefusal(target, false);
}

}  // namespace vantorim::platform

/*
 * Collects the paths a rename works on and prepares where the results go. gatherFiles fills the
 * old and new path lists, which start identical, from marked items, a recursive pattern search or
 * an attached list. It reports the result through ok, a message or a request to clear the preview.
 * checkTarget, relativePath and destinationStartFolder then prepare the destination folder.
 */
#include "core/rename/Gathering.h"

#include "core/common/FileHelpers.h"
#include "core/platform/PathText.h"

#include <QDir>
#include <QFileInfo>

namespace vantorim::rename {

using platform::withSlash;

namespace {
bool fileNameSuffixIsZip(const QString& path) {
  // Trailing slashes are dropped first, so "/a/Archive.ZIP/" still yields "Archive.ZIP", which
  // matches without regard to case.
  QString name = path;
  while (name.endsWith(u'/') && name.size() > 1) name.chop(1);
  name = name.mid(name.lastIndexOf(u'/') + 1);
  const qsizetype dot = name.lastIndexOf(u'.');
  return dot >= 0 && name.mid(dot).toLower() == QLatin1String(".zip");
}
}  // namespace

QStringList splitFilePatterns(const QString& filter) {
  if (filter == QLatin1String("*.*")) return {filter};
  // An empty filter gives one empty pattern, which gatherFiles skips.
  return filter.split(u'|');
}

GatherResult gatherFiles(const GatherRequest& request) {
  GatherResult result;
  NameLists& lists = result.lists;
  switch (request.source) {
    case GatherSource::Marked:
      for (const MarkedItem& item : request.marked) {
        // Marked folders are left out unless their name ends in .zip.
        if (item.isFolder && !fileNameSuffixIsZip(item.path)) continue;
        lists.oldPaths.append(item.path);
      }
      lists.newPaths = lists.oldPaths;
      // When nothing usable is marked and a preview is showing, ok comes with empty lists and asks
      // for the preview to be cleared.
      if (lists.oldPaths.isEmpty()) {
        if (request.previewActive) {
          result.ok = true;
          result.clearPreview = true;
        } else {
          result.message = Message::NoFileMarked;
        }
        return result;
      }
      break;
    case GatherSource::Recursive: {
      // No folder shown: nothing to search (an empty folder must not become "/").
      if (request.currentFolder.isEmpty()) {
        result.message = Message::NoFileFound;
        return result;
      }
      lists.recursionRoot = withSlash(request.currentFolder);
      QStringList found;
      for (const QString& pattern : request.patterns) {
        if (pattern.isEmpty()) continue;
        // Every pattern is searched below the same root and gathered into the one list.
        common::FindFilesRecursive(lists.recursionRoot + pattern, found, request.pump);
      }
      lists.oldPaths = found;
      lists.newPaths = lists.oldPaths;
      if (lists.oldPaths.isEmpty()) {
        result.message = Message::NoFileFound;
        return result;
      }
      break;
    }
    case GatherSource::FileList:
      if (!request.fileListAttached) return result;  // ends without a message
      lists.oldPaths = request.fileList;
      lists.newPaths = lists.oldPaths;
      if (lists.oldPaths.isEmpty()) {
        result.message = Message::NoFileFound;
        return result;
      }
      break;
  }
  result.ok = true;
  return result;
}

Message checkTarget(const Placement& placement, QString& targetDirectory) {
  // Cleared first, so the caller never keeps an earlier destination; Move with "/data" yields
  // "/data/".
  targetDirectory.clear();
  if (placement.mode == TargetMode::Rename) return Message::None;
  if (placement.targetField.isEmpty()) return Message::NoTargetDirectory;
  targetDirectory = withSlash(placement.targetField);
  return Message::None;
}

QString relativePath(const QString& folder, const QString& recursionRoot) {
  // A plain text prefix test: "/r/a/b/" under root "/r/" gives "a/b/".
  if (recursionRoot.isEmpty() || !folder.startsWith(recursionRoot)) return {};
  return folder.mid(recursionRoot.size());
}

QString destinationStartFolder(const QString& fieldText, bool* driveReady) {
  if (driveReady) *driveReady = true;
  if (fieldText.isEmpty()) return QDir::homePath() + u'/';
  // A volume that is not ready reports false through driveReady and starts at "/"; a path that is
  // not a folder walks up to its nearest existing folder.
  if (!common::DriveReady(fieldText)) {
    if (driveReady) *driveReady = false;
    return QStringLiteral("/");
  }
  if (QFileInfo(fieldText).isDir()) return withSlash(fieldText);
  return common::NearestExistingFolder(fieldText);
}

}  // namespace vantorim::rename

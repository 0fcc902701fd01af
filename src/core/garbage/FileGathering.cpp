/*
 * Turns the user's chosen folders and filter text into search roots and masks, and walks one root
 * with the file finder, handing each matching entry to a callback. gatherBelow sets up a TFindFile
 * for files (and folders on request) of any attribute, checks for cancellation at each folder
 * change, and adds one status read per file for size, device, inode and change time.
 */
#include "core/garbage/FileGathering.h"

#include "core/platform/DirectoryWalker.h"
#include "core/platform/PathText.h"
#include "core/search/FindFile.h"

#include <QDir>

#include <algorithm>

namespace vantorim::garbage {

QStringList chooseSearchRoots(const QStringList& folders) {
  QStringList roots;
  for (const QString& f : folders) {
    if (f.isEmpty()) continue;
    roots << platform::withSlash(QDir::cleanPath(f));
  }
  // With trailing slashes a parent sorts before its subfolders, since "/a/" is a prefix of
  // "/a/b/"; the slash also keeps "/ab/" from counting as inside "/a/". removeDuplicates then
  // drops exact repeats.
  std::sort(roots.begin(), roots.end());
  roots.removeDuplicates();
  QStringList kept;
  for (const QString& r : roots) {
    const bool inside = std::any_of(kept.cbegin(), kept.cend(),
                                    [&](const QString& k) { return r.startsWith(k); });
    if (!inside) kept << r;
  }
  return kept;
}

// The filter text is copied because replace changes the string in place: "*.txt|*.log" becomes
// "*.txt;*.log".
QString masksFromFilter(const QString& filterText) {
  QString t = filterText;
  return t.replace('|', ';');
}


bool gatherBelow(const QString& root, const QString& masks, GatherWhat what,
                 const common::RunHooks& hooks, const std::function<void(const FoundEntry&)>& onEntry) {
  search::TFindFile finder;
  finder.Criteria.Files.FileName = masks;
  // ">" walks the folder with its subfolders whatever the list holds.
  finder.Criteria.Files.Location = '>' + root;
  finder.Criteria.Files.Subfolders = true;
  finder.Criteria.Attribute.Attributes = search::ffArchive | search::ffReadonly | search::ffHidden |
                                         search::ffSystem |
                                         (what == GatherWhat::FilesAndFolders ? search::ffDirectory : 0u);
  finder.Criteria.Attribute.ExactMatch = false;
  // Size, inode and change time come from one status read below, for files only.
  finder.Details = false;
  finder.OnFolderChange = [&](search::TFindFile& f, const QString&, search::TFolderIgnore&) {
    if (hooks.cancelled()) f.Abort();
  };
  finder.OnFileMatch = [&](search::TFindFile&, const QString&, const search::TFileInfo& info) {
    FoundEntry found;
    found.path = info.Path;
    found.kind = info.Kind == platform::EntryKind::File     ? FoundEntry::Kind::File
                 : info.Kind == platform::EntryKind::Folder ? FoundEntry::Kind::Folder
                                                            : FoundEntry::Kind::Other;
    if (found.kind == FoundEntry::Kind::File) {
      const platform::EntryStat st = platform::statPath(info.Path);
      // A failed status read is shown as size -1; device, inode and change time then stay 0.
      found.size = st.ok ? st.size : -1;
      if (st.ok) {
        found.device = st.device;
        found.inode = st.inode;
        found.changeTimeNs = st.statusChangeNs;
      }
    }
    onEntry(found);
  };
  finder.Execute();
  // Aborted is set when OnFolderChange saw a cancellation, so both checks report the same stop.
  return !hooks.cancelled() && !finder.Aborted();
}

}  // namespace vantorim::garbage

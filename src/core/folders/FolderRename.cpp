/*
 * Turns a set of folder paths into a rename list and a run request. The folders come either from
 * the marked entries of the shown folder or from a depth-first walk of a tree. applyFolderRule
 * computes each folder's new name under its old parent (newPaths). It also computes where the
 * folder lands once its renamed ancestors are applied (finalPaths). folderRunRequest puts the same
 * pairs in deepest-first order, and folderPreview joins a plan's conflicts back to the list order
 * by old path. oldPaths, newPaths and finalPaths are parallel lists with the same indices.
 */
#include "core/folders/FolderRename.h"

#include "core/platform/DirectoryWalker.h"
#include "core/platform/PathText.h"
#include "core/rename/NameText.h"
#include "core/rename/RenameRecipe.h"

#include <QHash>

#include <algorithm>
#include <numeric>
#include <vector>

namespace vantorim::folders {

namespace {

using rename::CodePoints;
using rename::Side;

// Strips every trailing slash but keeps a lone "/", since the loop stops at size 1; "/a/b//"
// becomes "/a/b".
QString withoutTrailingSlash(QString path) {
  while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
  return path;
}

// With no '/' at all, lastIndexOf gives -1, so the whole string is returned.
QString lastPart(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }
// Empty when there is no '/'; parentPart(p) + lastPart(p) always gives p back.
QString parentPart(const QString& path) { return path.left(path.lastIndexOf(u'/') + 1); }  // trailing '/'

// Depth is just the count of slashes, so it only compares paths of the same shape, as gathered
// here without trailing '/'.
int depthOf(const QString& path) { return int(path.count(u'/')); }

}  // namespace

FolderSelection gatherMarkedFolders(const QString& shownFolder, const QStringList& markedPaths) {
  FolderSelection s;
  s.root = platform::withSlash(shownFolder);
  for (const QString& marked : markedPaths) {
    // Trailing slashes go first so that the ".zip" test and the stored path both see the bare
    // name.
    const QString path = withoutTrailingSlash(marked);
    if (path.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive)) continue;
    const platform::EntryStat st = platform::statPath(path);
    // Entries whose stat fails or that are not folders are dropped silently; the kept folders
    // follow the order of markedPaths.
    if (st.ok && st.kind == platform::EntryKind::Folder) s.folders << path;
  }
  return s;
}

FolderSelection gatherFolderTree(const QString& root, common::Cancel cancel) {
  FolderSelection s;
  s.root = platform::DirectoryWalker::folderPath(root);
  platform::WalkOptions options;
  options.oneVolume = true;
  options.cancel = cancel.flag();
  platform::DirectoryWalker walker(options);
  // The walker reports a folder's entries before it enters its subfolders, so
  // the list is rebuilt depth first from the parent of each folder.
  QHash<QString, QStringList> children;  // parent path with '/' -> subfolders in listing order
  // Returning false for a folder keeps the walker out of it, so a dot-folder and everything below
  // it are left out; other entries return true and are simply not recorded.
  walker.onEntry = [&](const platform::WalkEntry& e) {
    if (!e.isFolder()) return true;
    if (e.rawName()[0] == '.') return false;
    // e.folder() ends in '/', the same form as s.root and as path + '/' below, so the lookups
    // match.
    children[e.folder()] << e.path();
    return true;
  };
  walker.walk(s.root);
  std::vector<QString> stack;
  const QStringList top = children.value(s.root);
  // Pushing in reverse puts the first listed child on top of the stack. For top [a, b], b then a
  // are pushed, a is emitted first, and a's subfolders come out before b.
  for (auto it = top.crbegin(); it != top.crend(); ++it) stack.push_back(*it);
  while (!stack.empty()) {
    const QString path = stack.back();
    stack.pop_back();
    s.folders << path;
    const QStringList sub = children.value(path + u'/');
    for (auto it = sub.crbegin(); it != sub.crend(); ++it) stack.push_back(*it);
  }
  return s;
}

QString newFolderName(const QString& name, const FolderRenameParams& p) {
  CodePoints l = rename::toCodePoints(name);
  const auto len = qsizetype(l.size());
  switch (p.rule) {
    case FolderRule::Replace:
      return rename::replaceAll(name, p.search, p.replacement);
    case FolderRule::Insert: {
      const CodePoints text = rename::toCodePoints(p.insertText);
      // A negative position counts as 0.
      const qsizetype pos = std::max(0, p.insertPosition);
      const bool fromEnd = p.insertSide == Side::FromEnd;
      // A position past the end puts the text on the far side. For "ab" with position 5, FromStart
      // gives "ab" + text and FromEnd gives text + "ab".
      if (len < pos) return rename::fromCodePoints(fromEnd ? text + l : l + text);
      // FromEnd counts back from the end: "abcd" with position 1 inserts between "c" and "d".
      const auto at = size_t(fromEnd ? len - pos : pos);
      return rename::fromCodePoints(l.substr(0, at) + text + l.substr(at));
    }
    case FolderRule::Cut: {
      const qsizetype m = std::max(0, p.cutCount);
      const qsizetype pos = std::max(1, p.cutPosition);
      qsizetype from = -1;
      if (p.cutSide == Side::FromStart) {
        // Position 1 is the first character, and the cut needs m characters from there. For
        // "abcdef", position 2 and count 3: 6 - 2 + 1 = 5 >= 3, so from is 1 and "bcd" goes,
        // giving "aef".
        if (len - pos + 1 >= m) from = pos - 1;
      } else if (pos >= m && pos <= len) {
        from = len - pos;
      }
      // A cut that does not fit, or a count of 0, leaves the name as it was rather than cutting
      // fewer characters.
      if (from < 0 || m == 0) return name;
      l.erase(size_t(from), size_t(m));
      return rename::fromCodePoints(l);
    }
    case FolderRule::Case:
      return rename::changeCase(name, p.caseKind, rename::CaseLetters::Ascii);
    case FolderRule::Shorten: {
      const qsizetype n = std::max(0, p.shortenTo);
      // A target length at or above the name's length keeps the name.
      if (n >= len) return name;
      // shortenSide is the side that loses characters. For "abcdef" with n 2, FromStart keeps "ef"
      // and FromEnd keeps "ab".
      return rename::fromCodePoints(p.shortenSide == Side::FromStart ? l.substr(size_t(len - n))
                                                                     : l.substr(0, size_t(n)));
    }
  }
  return name;
}

FolderRenameList applyFolderRule(const FolderSelection& selection, const FolderRenameParams& params) {
  FolderRenameList list;
  list.root = selection.root;
  // Both error returns leave oldPaths and newPaths empty, so callers check error before using the
  // lists.
  if (selection.folders.isEmpty()) {
    list.error = FolderRuleError::NothingMarked;
    return list;
  }
  if (params.rule == FolderRule::Replace && params.search.isEmpty()) {
    list.error = FolderRuleError::NoSearchText;
    return list;
  }
  list.oldPaths = selection.folders;
  if (params.rule == FolderRule::Replace) {
    // Replacing is the file rename's rule on the whole name: its recipe makes the names.
    rename::NameLists lists{list.oldPaths, list.oldPaths, {}};
    rename::RenameRecipe recipe;
    recipe.general.mode = rename::GeneralMode::Replace;
    recipe.general.searchText = params.search;
    recipe.general.replacement = params.replacement;
    rename::buildNames(recipe, lists);
    // The recipe works on the full paths, and its newPaths are read back in the same order as
    // oldPaths.
    list.newPaths = lists.newPaths.toStringList();
  } else {
    // The other rules change only the last part, and the old parent path is kept unchanged.
    for (const QString& old : list.oldPaths) list.newPaths << parentPart(old) + newFolderName(lastPart(old), params);
  }

  // Where each folder ends up: under its parent's final path, parents first.
  std::vector<qsizetype> order(size_t(list.oldPaths.size()));
  std::iota(order.begin(), order.end(), 0);
  // The stable sort by ascending depth places every parent before its subfolders while siblings
  // keep their gathered order.
  std::stable_sort(order.begin(), order.end(),
                   [&](qsizetype a, qsizetype b) { return depthOf(list.oldPaths[a]) < depthOf(list.oldPaths[b]); });
  QHash<QString, QString> finalOf;
  list.finalPaths = list.newPaths;
  // For "/r/a" → "/r/A" and "/r/a/b" → "/r/a/B", a is handled first and stores "/r/a" → "/r/A".
  // Then b finds its parent, so its final path is "/r/A/B". A parent that is not in the list
  // leaves the entry equal to newPaths.
  for (const qsizetype i : order) {
    const QString parent = withoutTrailingSlash(parentPart(list.oldPaths[i]));
    if (const auto it = finalOf.constFind(parent); it != finalOf.cend())
      list.finalPaths[i] = *it + u'/' + lastPart(list.newPaths[i]);
    // Even unchanged folders are stored, so the chain passes through any number of levels.
    finalOf.insert(list.oldPaths[i], list.finalPaths[i]);
  }
  return list;
}

rename::RunRequest folderRunRequest(const FolderRenameList& list, const QString& logPath) {
  std::vector<qsizetype> order(size_t(list.oldPaths.size()));
  std::iota(order.begin(), order.end(), 0);
  // The descending stable sort puts the deepest folders first, so each rename names a parent path
  // that is still in place.
  std::stable_sort(order.begin(), order.end(),
                   [&](qsizetype a, qsizetype b) { return depthOf(list.oldPaths[a]) > depthOf(list.oldPaths[b]); });
  rename::RunRequest request;
  request.tool = QStringLiteral("folder-rename");
  request.mode = rename::TargetMode::Rename;
  request.logPath = logPath;
  for (const qsizetype i : order) {
    request.oldPaths << list.oldPaths[i];
    // newPaths, not finalPaths: each rename keeps the parent's old name, as the deepest-first
    // order requires.
    request.newPaths << list.newPaths[i];
  }
  return request;
}

QList<FolderPreviewRow> folderPreview(const FolderRenameList& list, const rename::RenamePlan& plan) {
  QHash<QString, QString> conflictOf;
  for (const rename::PlannedEntry& e : plan.entries)
    if (e.isConflict() && !conflictOf.contains(e.oldPath)) conflictOf.insert(e.oldPath, e.reason);
  QList<FolderPreviewRow> rows;
  for (qsizetype i = 0; i < list.oldPaths.size(); ++i)
    rows.append({list.oldPaths[i], list.finalPaths[i], conflictOf.value(list.oldPaths[i])});
  return rows;
}

}  // namespace vantorim::folders

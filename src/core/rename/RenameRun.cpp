#include "core/rename/RenameRun.h"

#include "core/common/FileHelpers.h"
#include "core/common/LogCategories.h"
#include "core/common/Parallel.h"
#include "core/platform/FileOps.h"
#include "core/platform/NativePath.h"
#include "core/rename/NameText.h"

#include <QCoreApplication>
#include <QSet>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vantorim::rename {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("vantorim::rename", text); }

// Characters no new name may hold, found in one pass. Line breaks in an old
// path are fine (the log escapes them): renaming is how such names are mended.
constexpr unsigned kLineBreak = 1, kNul = 2;
unsigned unloggable(QStringView text) {
  unsigned found = 0;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u <= u'\r') found |= u == u'\n' || u == u'\r' ? kLineBreak : u == 0 ? kNul : 0;
  }
  return found;
}

// Why the run must not rename `from` to `to`; empty when it may. Folders are
// viewed in the paths, not copied.
QString refusal(const RunRequest& request, const QString& from, const QString& to) {
  const unsigned inFrom = unloggable(from), inTo = unloggable(to);
  if (unloggable(QStringView(to).mid(to.lastIndexOf(u'/') + 1)) & kLineBreak)
    return QStringLiteral("the new name contains a line break");
  if ((inFrom | inTo) & kNul) return QStringLiteral("the name contains a NUL character");
  // 1: a plain name in `folder`; -1: in `folder` but not a file name; 0: not in `folder`.
  const auto verdict = [&to](QStringView folder) {
    if (folder.isEmpty() || !QStringView(to).startsWith(folder)) return 0;
    const QStringView name = QStringView(to).mid(folder.size());
    if (name.contains(u'/')) return 0;
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return -1;
    return 1;
  };
  int v = 0;
  if (request.mode == TargetMode::Rename) {
    v = verdict(QStringView(from).left(from.lastIndexOf(u'/') + 1));
  } else {
    v = verdict(request.targetDirectory + relativePath(folderOf(from), request.recursionRoot));
    if (v == 0) v = verdict(request.targetDirectory);
  }
  if (v < 0) return QStringLiteral("the new name is empty or not a file name");
  if (v > 0) return {};
  return QStringLiteral("the new name contains a folder separator");
}

// Entry indexes keyed by one path of each entry, open-addressed: a slot is
// one number and a tag of the path's hash, where a hash of strings would hold
// a node and a string per entry. Paths are compared only when tags match, so
// a lookup rarely touches an entry that is not the one sought.
class PathIndex {
public:
  PathIndex(const QList<PlannedEntry>& entries, QString PlannedEntry::*path, qsizetype capacity)
      : m_entries(entries), m_path(path) {
    std::size_t size = 16;
    while (size < std::size_t(capacity) * 2) size *= 2;
    m_slots.assign(size, 0);  // entries fit in 32 bits: a list of 2^31 entries cannot be held
  }

  static std::size_t hashOf(const QString& path) { return qHash(path); }

  // The entry stored for `path` (whose hashOf is `hash`), -1 when none.
  qsizetype value(const QString& path, std::size_t hash) const {
    const std::uint32_t tag = tagOf(hash);
    for (std::size_t s = hash & mask();; s = (s + 1) & mask()) {
      const std::uint64_t slot = m_slots[s];
      if (slot == 0) return -1;
      if (std::uint32_t(slot >> 32) == tag && m_entries[entryOf(slot)].*m_path == path) return entryOf(slot);
    }
  }
  qsizetype value(const QString& path) const { return value(path, hashOf(path)); }
  bool contains(const QString& path) const { return value(path) >= 0; }
  // Stores entry i under its path unless that path is stored already; false then.
  bool insert(qsizetype i, std::size_t hash) {
    const QString& path = m_entries[i].*m_path;
    const std::uint32_t tag = tagOf(hash);
    for (std::size_t s = hash & mask();; s = (s + 1) & mask()) {
      const std::uint64_t slot = m_slots[s];
      if (slot == 0) {
        m_slots[s] = (std::uint64_t(tag) << 32) | std::uint32_t(i);
        return true;
      }
      if (std::uint32_t(slot >> 32) == tag && m_entries[entryOf(slot)].*m_path == path) return false;
    }
  }
  bool insert(qsizetype i) { return insert(i, hashOf(m_entries[i].*m_path)); }
  // Asks for the slot of a hash ahead of its use: a large index does not fit
  // the caches, and loading slots side by side hides the wait for each.
  void prefetch(std::size_t hash) const { __builtin_prefetch(m_slots.data() + (hash & mask())); }

private:
  // The upper half of the hash, never 0 so that a used slot is never 0.
  static std::uint32_t tagOf(std::size_t hash) { return std::uint32_t(std::uint64_t(hash) >> 32) | 1u; }
  static qsizetype entryOf(std::uint64_t slot) { return qsizetype(slot & 0xffffffffu); }
  std::size_t mask() const { return m_slots.size() - 1; }

  const QList<PlannedEntry>& m_entries;
  QString PlannedEntry::*m_path;
  std::vector<std::uint64_t> m_slots;
};

// Entries of a run that lie inside a folder the same run renames (a folder and
// files in it on one list). Such an entry is planned on the paths it has once
// the folder has its new name, and goes a level after the folder. Paths are
// null where they stay as listed; the vectors are empty when no entry is nested.
struct NestedPaths {
  bool any = false;
  int maxLevel = 0;
  std::vector<std::int32_t> inFolder;    // the nearest renamed folder holding the old path, -1: none
  std::vector<std::int32_t> intoFolder;  // the same for the new path's folder
  std::vector<int> level;                // 0: no renamed folder above; else 1 + the folders' level
  std::vector<QString> oldPath, newPath;  // the paths as planned
  std::vector<QString> diskNewPath;       // where the planned new path is before the run (to check it is free)
  std::vector<char> intoItself;           // a folder whose new path lies inside itself
};

NestedPaths nestedPaths(const QList<PlannedEntry>& e, const PathIndex& sourceOf) {
  NestedPaths r;
  const std::size_t count = std::size_t(e.size());
  // The nearest entry of the run, still to be renamed, whose old path is
  // `folder` or a folder above it. Entries of one folder follow one another,
  // so the answer for the last folder is kept.
  struct Last {
    QString folder;
    std::int32_t entry = -1;
    bool valid = false;
  };
  const auto nearest = [&](QStringView path, Last& last) -> std::int32_t {
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash <= 0) return -1;
    const QStringView folder = path.left(slash);
    if (last.valid && folder == last.folder) return last.entry;
    last.folder = folder.toString();
    last.valid = true;
    last.entry = -1;
    for (qsizetype end = slash; end > 0; end = folder.left(end).lastIndexOf(u'/')) {
      const qsizetype j = sourceOf.value(last.folder.left(end));
      if (j >= 0 && e[j].issue == PlanIssue::None) {
        last.entry = std::int32_t(j);
        break;
      }
    }
    return last.entry;
  };
  Last lastOld, lastNew;
  for (std::size_t i = 0; i < count; ++i) {
    const PlannedEntry& entry = e[qsizetype(i)];
    if (entry.issue != PlanIssue::None) continue;
    const std::int32_t in = nearest(entry.oldPath, lastOld);
    const QStringView oldFolder = QStringView(entry.oldPath).left(entry.oldPath.lastIndexOf(u'/'));
    const QStringView newFolder = QStringView(entry.newPath).left(entry.newPath.lastIndexOf(u'/'));
    const std::int32_t into = oldFolder == newFolder ? in : nearest(entry.newPath, lastNew);
    if (in < 0 && into < 0) continue;
    if (!r.any) {
      r.any = true;
      r.inFolder.assign(count, -1);
      r.intoFolder.assign(count, -1);
    }
    r.inFolder[i] = in;
    r.intoFolder[i] = into;
  }
  if (!r.any) return r;
  r.level.assign(count, 0);
  r.oldPath.resize(count);
  r.newPath.resize(count);
  r.diskNewPath.resize(count);
  r.intoItself.assign(count, 0);
  std::vector<char> state(count, 0);  // 1: being planned, 2: planned
  const auto plannedNew = [&](std::size_t a) -> const QString& {
    return r.newPath[a].isNull() ? e[qsizetype(a)].newPath : r.newPath[a];
  };
  // Folders before what they hold; the depth of the recursion is that of the paths.
  const std::function<void(std::size_t)> plan = [&](std::size_t i) {
    if (state[i] == 2) return;
    if (state[i] == 1) {
      r.intoItself[i] = 1;
      return;
    }
    state[i] = 1;
    const PlannedEntry& entry = e[qsizetype(i)];
    int level = 0;
    if (const std::int32_t a = r.inFolder[i]; a >= 0) {
      plan(std::size_t(a));
      r.oldPath[i] = plannedNew(std::size_t(a)) + entry.oldPath.mid(e[a].oldPath.size());
      level = r.level[std::size_t(a)] + 1;
    }
    if (const std::int32_t b = r.intoFolder[i]; b >= 0) {
      if (std::size_t(b) == i) {
        r.intoItself[i] = 1;
      } else {
        plan(std::size_t(b));
        r.newPath[i] = plannedNew(std::size_t(b)) + entry.newPath.mid(e[b].oldPath.size());
        r.diskNewPath[i] = entry.newPath;
        level = std::max(level, r.level[std::size_t(b)] + 1);
      }
    }
    r.level[i] = level;
    r.maxLevel = std::max(r.maxLevel, level);
    state[i] = 2;
  };
  for (std::size_t i = 0; i < count; ++i)
    if (r.inFolder[i] >= 0 || r.intoFolder[i] >= 0) plan(i);
  return r;
}

// The MP3 layer's free name: "_1", "_2", ... before the extension while the
// name is taken on disk or by an earlier file of the run.
QString uniqueName(const QString& path, const QSet<QString>& claimed) {
  return common::UniqueFileName(
      path, [&](const QString& p) { return claimed.contains(p) || platform::entryExists(p); });
}

// A change of letter case only: the file itself, on a file system that ignores case.
bool caseOnly(const QString& from, const QString& to) {
  return folderOf(from) == folderOf(to) && from.compare(to, Qt::CaseInsensitive) == 0;
}

}  // namespace

QString issueText(PlanIssue issue) {
  switch (issue) {
    case PlanIssue::None: return {};
    case PlanIssue::Unchanged: return tr("The name stays as it is.");
    case PlanIssue::InvalidName: return tr("The new name is not a valid file name here.");
    case PlanIssue::TakenOutside: return tr("The new name is taken by a file that is not renamed.");
    case PlanIssue::SameTarget: return tr("Another file of this run gets the same new name.");
    case PlanIssue::ListedTwice: return tr("The file stands twice in this run.");
    case PlanIssue::FolderStays: return tr("The folder it lies in is not renamed after all.");
  }
  return {};
}

RunRequest runRequestFor(const NameLists& lists, const Placement& placement, const QString& logPath) {
  RunRequest request{lists.oldPaths, lists.newPaths, placement.mode, logPath};
  checkTarget(placement, request.targetDirectory);
  request.recursionRoot = lists.recursionRoot;
  return request;
}

RenamePlan planRename(const RunRequest& request) {
  RenamePlan plan;
  const qsizetype n = std::min(request.oldPaths.size(), request.newPaths.size());
  const bool copy = request.mode == TargetMode::Copy;
  QList<PlannedEntry>& e = plan.entries;
  e.reserve(n);
  const auto runnable = [&](qsizetype i) { return e[i].issue == PlanIssue::None; };
  const auto stop = [&](qsizetype i, PlanIssue issue, const QString& detail) {
    e[i].issue = issue;
    e[i].reason = detail.isEmpty() ? issueText(issue) : issueText(issue) + u' ' + detail;
  };

  // The entries themselves: unchanged names, names that may not be used, files listed twice.
  // What needs only the entry itself (hashes of the paths, the name check) is
  // found for all entries at once, on every core; the MP3 layer's names are
  // final only once the run's earlier names are known.
  constexpr std::size_t kAhead = 16;
  const std::size_t count = std::size_t(n);
  const bool namesFinal = !request.makeNamesUnique;
  std::vector<std::size_t> oldHash(count, 0), newHash(count, 0);
  std::vector<char> refused(count, 0);
  e.resize(n);
  PlannedEntry* const entries = e.data();
  common::forEachSlice(count, [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      PlannedEntry& entry = entries[i];
      entry.oldPath = request.oldPaths[qsizetype(i)];
      entry.newPath = request.newPaths[qsizetype(i)];
      oldHash[i] = PathIndex::hashOf(entry.oldPath);
      if (!namesFinal) continue;
      newHash[i] = PathIndex::hashOf(entry.newPath);
      refused[i] = entry.newPath != entry.oldPath && !refusal(request, entry.oldPath, entry.newPath).isEmpty();
    }
  });
  PathIndex sourceOf(e, &PlannedEntry::oldPath, n);
  QSet<QString> claimed;
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kAhead < count) sourceOf.prefetch(oldHash[i + kAhead]);
    PlannedEntry& entry = entries[i];
    if (!sourceOf.insert(qsizetype(i), oldHash[i])) {
      stop(qsizetype(i), PlanIssue::ListedTwice, {});
      continue;
    }
    if (!namesFinal && entry.newPath != entry.oldPath) {
      entry.newPath = uniqueName(entry.newPath, claimed);
      claimed.insert(entry.newPath);
    }
    if (entry.newPath == entry.oldPath) {
      entry.issue = PlanIssue::Unchanged;
    } else if (namesFinal ? refused[i] != 0 : !refusal(request, entry.oldPath, entry.newPath).isEmpty()) {
      stop(qsizetype(i), PlanIssue::InvalidName,
           QStringLiteral("(%1)").arg(refusal(request, entry.oldPath, entry.newPath)));
    }
  }

  std::vector<char>().swap(refused);

  // Entries inside a folder that the run renames: their paths become the ones
  // they have once that folder has its new name, and they go a level after it.
  const NestedPaths nested = nestedPaths(e, sourceOf);
  std::optional<PathIndex> movedSources;  // the index over the paths as planned, when some moved
  if (nested.any) {
    for (std::size_t i = 0; i < count; ++i) {
      if (nested.intoItself[i] && runnable(qsizetype(i)))
        stop(qsizetype(i), PlanIssue::InvalidName, QStringLiteral("(the folder would go into itself)"));
      if (!nested.oldPath[i].isNull()) {
        entries[i].oldPath = nested.oldPath[i];
        oldHash[i] = PathIndex::hashOf(entries[i].oldPath);
      }
      if (!nested.newPath[i].isNull()) {
        entries[i].newPath = nested.newPath[i];
        newHash[i] = PathIndex::hashOf(entries[i].newPath);
      }
    }
    movedSources.emplace(e, &PlannedEntry::oldPath, n);
    for (std::size_t i = 0; i < count; ++i) movedSources->insert(qsizetype(i), oldHash[i]);
  }
  PathIndex& sources = movedSources ? *movedSources : sourceOf;
  std::vector<std::size_t>().swap(oldHash);  // a million entries hold megabytes each

  // Against the run: one new name for one file only (the first one gets it).
  // Each new path is hashed once, for both indexes.
  PathIndex targetOf(e, &PlannedEntry::newPath, n);
  if (!namesFinal)
    for (std::size_t i = 0; i < count; ++i) newHash[i] = PathIndex::hashOf(entries[i].newPath);
  // (the nested entries' new paths were planned with the final names)
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kAhead < count) targetOf.prefetch(newHash[i + kAhead]);
    if (runnable(qsizetype(i)) && !targetOf.insert(qsizetype(i), newHash[i]))
      stop(qsizetype(i), PlanIssue::SameTarget, {});
  }

  // Against the file system: a taken new name is free only when the file that
  // bears it is renamed first by this run. dep[i] is that file's entry. Which
  // entry bears each new name now, and whether the name is taken on disk, is
  // looked up for all entries at once; the decisions follow in order.
  std::vector<std::int32_t> bearer(count, -1);
  std::vector<char> taken(count, 0);
  common::forEachSlice(count, [&](std::size_t from, std::size_t to) {
    platform::EntryProbe probe(request.knownListing);
    // A planned path inside a renamed folder is looked for where it is now.
    const auto onDisk = [&](std::size_t i) -> const QString& {
      return nested.any && !nested.diskNewPath[i].isNull() ? nested.diskNewPath[i] : entries[i].newPath;
    };
    for (std::size_t i = from; i < to; ++i) {
      if (i + kAhead < to) {
        sources.prefetch(newHash[i + kAhead]);
        probe.prefetch(onDisk(i + kAhead));
      }
      if (entries[i].issue != PlanIssue::None) continue;
      const qsizetype j = sources.value(entries[i].newPath, newHash[i]);
      bearer[i] = std::int32_t(j);
      if (j < 0 || j == qsizetype(i)) taken[i] = probe.exists(onDisk(i));
    }
  });
  std::vector<std::int32_t> dep(count, -1), dependent(count, -1);
  const auto block = [&](qsizetype i, const QString& detail) {
    stop(i, PlanIssue::TakenOutside, detail);
    // Whoever waited for this file to leave now finds its name taken.
    for (qsizetype k = dependent[i]; k >= 0 && runnable(k); k = dependent[k])
      stop(k, PlanIssue::TakenOutside, QStringLiteral("(%1 keeps its name)").arg(platform::displayPath(e[i].oldPath)));
  };
  for (qsizetype i = 0; i < n; ++i) {
    if (!runnable(i)) continue;
    const qsizetype j = bearer[std::size_t(i)];
    if (j >= 0 && j != i) {
      // A name freed only a level deeper comes too late for this entry.
      if (nested.any && nested.level[std::size_t(j)] > nested.level[std::size_t(i)]) {
        block(i, QStringLiteral("(%1 keeps its name until later)").arg(platform::displayPath(e[j].oldPath)));
      } else if (!copy && runnable(j)) {
        dep[i] = std::int32_t(j);
        dependent[j] = std::int32_t(i);
      } else {
        block(i, QStringLiteral("(%1 keeps its name)").arg(platform::displayPath(e[j].oldPath)));
      }
    } else if (taken[std::size_t(i)] && !(!copy && caseOnly(e[i].oldPath, e[i].newPath))) {
      block(i, {});
    }
  }

  std::vector<std::size_t>().swap(newHash);
  std::vector<std::int32_t>().swap(bearer);
  std::vector<char>().swap(taken);

  // A folder of the run that is stopped keeps its name: what lies in it was
  // planned on the new name and cannot go either (shallow levels first).
  for (int level = 1; level <= nested.maxLevel; ++level) {
    for (std::size_t i = 0; i < count; ++i) {
      if (nested.level[i] != level || !runnable(qsizetype(i))) continue;
      for (const std::int32_t a : {nested.inFolder[i], nested.intoFolder[i]}) {
        if (a < 0 || runnable(a) || !runnable(qsizetype(i))) continue;
        // Shown where it is, as it stays.
        entries[i].oldPath = request.oldPaths[qsizetype(i)];
        if (!nested.diskNewPath[i].isNull()) entries[i].newPath = nested.diskNewPath[i];
        stop(qsizetype(i), PlanIssue::FolderStays, QStringLiteral("(%1)").arg(platform::displayPath(e[a].oldPath)));
        for (qsizetype k = dependent[i]; k >= 0 && runnable(k); k = dependent[k])
          stop(k, PlanIssue::TakenOutside,
               QStringLiteral("(%1 keeps its name)").arg(platform::displayPath(e[qsizetype(i)].oldPath)));
      }
    }
  }

  // Order: every file after the one whose name it takes; a cycle through a
  // temporary name in the folder of its first file.
  std::vector<char> placed(size_t(n), 0);
  std::vector<std::int32_t> onPathOf(size_t(n), -1);  // the start of the chain an entry was met on
  int tempCounter = 0;
  const auto freeTemporaryName = [&](const QString& folder) {
    for (;;) {
      const QString name = folder + QStringLiteral(".vantorim-%1-%2.tmp")
                                        .arg(QCoreApplication::applicationPid())
                                        .arg(++tempCounter);
      if (!sources.contains(name) && !targetOf.contains(name) && !platform::entryExists(name)) return name;
    }
  };
  std::vector<qsizetype> path;
  // Level by level: a folder's entries after the folder.
  for (int level = 0; level <= nested.maxLevel; ++level) {
    for (qsizetype i = 0; i < n; ++i) {
      if (!runnable(i) || placed[i] || (nested.any && nested.level[std::size_t(i)] != level)) continue;
      path.assign(1, i);
      onPathOf[size_t(i)] = std::int32_t(i);
      bool cycle = false;
      for (qsizetype cur = i; dep[cur] >= 0 && !placed[dep[cur]];) {
        cur = dep[cur];
        if (onPathOf[size_t(cur)] == i) {
          cycle = true;  // back at i: every new name has one file only
          break;
        }
        path.push_back(cur);
        onPathOf[size_t(cur)] = std::int32_t(i);
      }
      for (const qsizetype k : path) placed[k] = true;
      if (!cycle) {
        for (auto k = path.rbegin(); k != path.rend(); ++k) plan.steps.push_back({*k, -1, PlannedStep::Via::Direct});
        continue;
      }
      const int group = int(plan.cycles++);
      plan.temporaries << freeTemporaryName(folderOf(e[i].oldPath));
      plan.steps.push_back({i, group, PlannedStep::Via::ToTemporary});
      for (std::size_t k = path.size() - 1; k >= 1; --k) plan.steps.push_back({path[k], group, PlannedStep::Via::Direct});
      plan.steps.push_back({i, group, PlannedStep::Via::FromTemporary});
    }
  }

  for (const PlannedEntry& entry : e) {
    if (entry.isConflict()) ++plan.conflicts;
    else if (entry.issue == PlanIssue::Unchanged) ++plan.unchanged;
  }
  qCDebug(lcRename) << "plan:" << n << "entries," << plan.steps.size() << "steps," << plan.cycles << "cycles,"
                    << plan.conflicts << "conflicts," << plan.unchanged << "unchanged";
  return plan;
}

namespace {

// The folders a run works in, for the journal's list of runs (a few suffice).
QStringList runFolders(const RenamePlan& plan) {
  constexpr qsizetype kShown = 8;
  QStringList folders;
  for (const PlannedEntry& entry : plan.entries) {
    const QString folder = folderOf(entry.oldPath);
    if (folders.isEmpty() || folders.back() != folder) {
      if (!folders.contains(folder)) folders << folder;
      if (folders.size() >= kShown) break;
    }
  }
  return folders;
}

}  // namespace

RunResult runPlan(const RunRequest& request, const RenamePlan& plan) {
  RunResult result;
  result.unchanged = plan.unchanged;
  result.conflicts = plan.conflicts;
  const bool copy = request.mode == TargetMode::Copy;

  // The new log replaces the old one before the first file is touched, so an
  // interrupted run never leaves an earlier run's log to be undone.
  common::OperationLog log;
  const platform::OpResult began = log.begin(request.logPath);
  if (log.refused() || (!began && !copy)) {
    // A run that cannot be recorded is not started.
    result.refused = true;
    result.logError = log.refused() ? log.error() : QStringLiteral("the log cannot be written (%1)").arg(log.error());
    qCWarning(lcRename) << "run refused:" << result.logError;
    return result;
  }

  // The journal keeps every run; one that cannot be recorded there is not
  // started either.
  common::RunRecorder journal;
  if (const platform::OpResult begun = plan.steps.empty() ? platform::OpResult::success()
                                                          : journal.begin(request.tool, runFolders(plan));
      !begun) {
    result.refused = true;
    result.logError = begun.error;
    qCWarning(lcRename) << "run refused:" << result.logError;
    return result;
  }

  // A copy cannot be undone: its log is empty, so undo never reaches back to
  // the run before it.
  if (copy && began) log.startEmpty();

  for (const PlannedEntry& entry : plan.entries) {
    if (!entry.isConflict()) continue;
    RunFailure failure{entry.oldPath, entry.newPath, entry.reason};
    qCWarning(lcRename) << "not renamed:" << platform::displayPath(entry.oldPath) << "->"
                        << platform::displayPath(entry.newPath) << ":" << entry.reason;
    if (request.onFailure) request.onFailure(failure);
    result.failures.append(std::move(failure));
  }

  common::RunExecution run;
  run.steps.reserve(qsizetype(plan.steps.size()));
  for (const PlannedStep& step : plan.steps) {
    const PlannedEntry& entry = plan.entries[step.entry];
    common::RunStep s{entry.oldPath, entry.newPath, step.entry, step.cycle, true, entry.oldPath, entry.newPath};
    if (step.via == PlannedStep::Via::ToTemporary) {
      s.to = plan.temporaries[step.cycle];
      s.lastOfItem = false;
    } else if (step.via == PlannedStep::Via::FromTemporary) {
      s.from = plan.temporaries[step.cycle];
    }
    if (copy) s.kind = common::ChangeKind::Copied;
    run.steps.append(std::move(s));
  }
  run.itemsBefore = plan.unchanged + plan.conflicts;
  run.itemCount = plan.entries.size();
  run.log = &log;
  run.logSteps = !copy;
  run.journal = &journal;
  QString madeFolder;  // the last folder made: a run into one folder checks it once
  run.act = [&](const common::RunStep& step) {
    const QString folder = folderOf(step.to);
    // A rename stays in its folder, which is there (or was renamed by a step
    // that failed: then no empty folder is made in its place).
    if (request.mode != TargetMode::Rename && folder != madeFolder) {
      if (const platform::OpResult made = platform::makePath(folder); !made) return made;
      madeFolder = folder;
    }
    return copy ? platform::copyNoOverwrite(step.from, step.to) : platform::renameNoReplace(step.from, step.to);
  };
  run.revert = [](const common::RunStep& step) { return platform::renameNoReplace(step.to, step.from); };
  common::RunHooks hooks{request.cancel, request.onProgress, request.onFailure};
  common::RunOutcome out = common::executeRun(run, hooks);

  result.log = std::move(out.log);
  result.done = out.done;
  result.cancelled = out.cancelled;
  for (RunFailure& f : out.failures) result.failures.append(std::move(f));
  result.logWritten = out.logWritten;
  result.stoppedByLog = out.stoppedByLog;
  result.journalFailed = out.journalFailed;
  result.logError = out.logError;
  result.journalRun = out.journalRun;
  result.undoPossible = !copy && result.logWritten && result.done > 0;
  qCInfo(lcRename).nospace() << "run: " << result.done << " done, " << result.unchanged << " unchanged, "
                             << result.failures.size() << " failed" << (result.cancelled ? ", cancelled" : "")
                             << (result.logWritten ? "" : ", log not written");
  return result;
}

RunResult runRename(const RunRequest& request) { return runPlan(request, planRename(request)); }

UndoResult undoRename(const QString& logPath) { return common::undoLog(logPath); }

}  // namespace vantorim::rename

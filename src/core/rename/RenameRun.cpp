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

using common::PathList;

// Why the run must not rename entry i of `from` to entry i of `to`; empty
// when it may. Paths are viewed as folder and name, never put together.
QString refusal(const RunRequest& request, const PathList& from, const PathList& to, qsizetype i) {
  const QStringView toFolder = to.folder(i), toName = to.name(i);
  if (unloggable(toName) & kLineBreak) return QStringLiteral("the new name contains a line break");
  // A run goes through few folders: each is scanned once per thread, not per entry.
  const auto folderFound = [](const QString& folder) {
    thread_local QString last;
    thread_local unsigned found = 0;
    if (!folder.isSharedWith(last) && folder != last) {
      last = folder;
      found = unloggable(folder);
    }
    return found;
  };
  if ((folderFound(from.folder(i)) | unloggable(from.name(i)) | folderFound(to.folder(i)) | unloggable(toName)) & kNul)
    return QStringLiteral("the name contains a NUL character");
  // 1: a plain name in `folder` (with trailing '/'); -1: in `folder` but not a
  // file name; 0: not in `folder` (or below it).
  const auto verdict = [&](QStringView folder) {
    if (folder.isEmpty() || toFolder != folder) return 0;
    if (toName.isEmpty() || toName == QLatin1String(".") || toName == QLatin1String("..")) return -1;
    return 1;
  };
  int v = 0;
  if (request.mode == TargetMode::Rename) {
    v = verdict(from.folder(i));
  } else {
    v = verdict(request.targetDirectory + relativePath(from.folder(i), request.recursionRoot));
    if (v == 0) v = verdict(request.targetDirectory);
  }
  if (v < 0) return QStringLiteral("the new name is empty or not a file name");
  if (v > 0) return {};
  return QStringLiteral("the new name contains a folder separator");
}

// Entry indexes keyed by the paths of one list, open-addressed: a slot is
// one number and a tag of the path's hash, where a hash of strings would hold
// a node and a string per entry. Paths are compared only when tags match, so
// a lookup rarely touches an entry that is not the one sought.
class PathIndex {
public:
  PathIndex(const PathList& paths, qsizetype capacity) : m_paths(paths) {
    std::size_t size = 16;
    while (size < std::size_t(capacity) * 2) size *= 2;
    m_slots.assign(size, 0);  // entries fit in 32 bits: a list of 2^31 entries cannot be held
  }

  // The entry whose path is entry j of `list` (whose hash is `hash`), -1 when none.
  qsizetype value(const PathList& list, qsizetype j, std::size_t hash) const {
    return find(hash, [&](qsizetype k) { return m_paths.equals(k, list, j); });
  }
  qsizetype value(QStringView path) const {
    return find(PathList::hashOf(path), [&](qsizetype k) { return m_paths.equals(k, path); });
  }
  bool contains(QStringView path) const { return value(path) >= 0; }
  // Stores entry i under its path unless that path is stored already; false then.
  bool insert(qsizetype i, std::size_t hash) {
    const std::uint32_t tag = tagOf(hash);
    for (std::size_t s = hash & mask();; s = (s + 1) & mask()) {
      const std::uint64_t slot = m_slots[s];
      if (slot == 0) {
        m_slots[s] = (std::uint64_t(tag) << 32) | std::uint32_t(i);
        return true;
      }
      if (std::uint32_t(slot >> 32) == tag && m_paths.equals(entryOf(slot), m_paths, i)) return false;
    }
  }
  // Asks for the slot of a hash ahead of its use: a large index does not fit
  // the caches, and loading slots side by side hides the wait for each.
  void prefetch(std::size_t hash) const { __builtin_prefetch(m_slots.data() + (hash & mask())); }

private:
  template <class Same>
  qsizetype find(std::size_t hash, const Same& same) const {
    const std::uint32_t tag = tagOf(hash);
    for (std::size_t s = hash & mask();; s = (s + 1) & mask()) {
      const std::uint64_t slot = m_slots[s];
      if (slot == 0) return -1;
      if (std::uint32_t(slot >> 32) == tag && same(entryOf(slot))) return entryOf(slot);
    }
  }
  // The upper half of the hash, never 0 so that a used slot is never 0.
  static std::uint32_t tagOf(std::size_t hash) { return std::uint32_t(std::uint64_t(hash) >> 32) | 1u; }
  static qsizetype entryOf(std::uint64_t slot) { return qsizetype(slot & 0xffffffffu); }
  std::size_t mask() const { return m_slots.size() - 1; }

  const PathList& m_paths;
  std::vector<std::uint64_t> m_slots;
};

// Whether entry i lies in the same folder in both lists.
bool sameFolder(const PathList& a, const PathList& b, qsizetype i) {
  return a.folder(i) == b.folder(i);
}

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

NestedPaths nestedPaths(const PlannedEntries& e, const PathIndex& sourceOf) {
  NestedPaths r;
  const std::size_t count = std::size_t(e.size());
  // The nearest entry of the run, still to be renamed, whose old path is the
  // folder of entry i of `list` or a folder above it. Entries of one folder
  // follow one another, so the answer for the last folder is kept.
  struct Last {
    std::uint32_t folder = 0;
    std::int32_t entry = -1;
    bool valid = false;
  };
  const auto nearest = [&](const PathList& list, qsizetype i, Last& last) -> std::int32_t {
    const std::uint32_t id = list.folderId(i);
    if (last.valid && id == last.folder) return last.entry;
    last.folder = id;
    last.valid = true;
    last.entry = -1;
    const QString& folder = list.folder(i);
    for (qsizetype end = folder.size() - 1; end > 0; end = folder.left(end).lastIndexOf(u'/')) {
      const qsizetype j = sourceOf.value(QStringView(folder).left(end));
      if (j >= 0 && e.issue(j) == PlanIssue::None) {
        last.entry = std::int32_t(j);
        break;
      }
    }
    return last.entry;
  };
  Last lastOld, lastNew;
  for (std::size_t i = 0; i < count; ++i) {
    const qsizetype k = qsizetype(i);
    if (e.issue(k) != PlanIssue::None) continue;
    const std::int32_t in = nearest(e.oldPaths, k, lastOld);
    const std::int32_t into = sameFolder(e.oldPaths, e.newPaths, k) ? in : nearest(e.newPaths, k, lastNew);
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
  const auto plannedNew = [&](std::size_t a) -> QString {
    return r.newPath[a].isNull() ? e.newPaths.at(qsizetype(a)) : r.newPath[a];
  };
  // Folders before what they hold; the depth of the recursion is that of the paths.
  const std::function<void(std::size_t)> plan = [&](std::size_t i) {
    if (state[i] == 2) return;
    if (state[i] == 1) {
      r.intoItself[i] = 1;
      return;
    }
    state[i] = 1;
    const qsizetype k = qsizetype(i);
    int level = 0;
    if (const std::int32_t a = r.inFolder[i]; a >= 0) {
      plan(std::size_t(a));
      r.oldPath[i] = plannedNew(std::size_t(a)) + e.oldPaths.at(k).mid(e.oldPaths.pathSize(a));
      level = r.level[std::size_t(a)] + 1;
    }
    if (const std::int32_t b = r.intoFolder[i]; b >= 0) {
      if (std::size_t(b) == i) {
        r.intoItself[i] = 1;
      } else {
        plan(std::size_t(b));
        const QString newPath = e.newPaths.at(k);
        r.newPath[i] = plannedNew(std::size_t(b)) + newPath.mid(e.oldPaths.pathSize(b));
        r.diskNewPath[i] = newPath;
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
bool caseOnly(const PathList& from, const PathList& to, qsizetype i) {
  return sameFolder(from, to, i) && from.name(i).compare(to.name(i), Qt::CaseInsensitive) == 0;
}

// How many entries ahead of its use a slot of an index or an entry on disk is asked for.
constexpr std::size_t kAhead = 16;

// The first n entries of `list`; the plan shares the request's folders and
// names until an entry changes.
PathList firstEntries(const PathList& list, qsizetype n) {
  if (list.size() == n) return list;
  PathList part;
  part.reserve(n);
  for (qsizetype i = 0; i < n; ++i) part.append(list.at(i));
  return part;
}

// Marks entry i as not carried out, with the issue's text and `detail`.
void stopEntry(PlannedEntries& e, qsizetype i, PlanIssue issue, const QString& detail) {
  e.issues[std::size_t(i)] = issue;
  e.reasons.insert(i, detail.isEmpty() ? issueText(issue) : issueText(issue) + u' ' + detail);
}

// For each runnable entry: the entry of the run that bears its new name now
// (`bearer`, -1 when none) and, where none of the run does, whether the name is
// taken on disk (`taken`). Looked up for all entries at once, on every core.
void findBearers(const RunRequest& request, const PlannedEntries& e, const NestedPaths& nested, const PathIndex& sources,
                 const std::vector<std::size_t>& newHash, std::vector<std::int32_t>& bearer, std::vector<char>& taken) {
  const PathList& news = e.newPaths;
  common::forEachSlice(bearer.size(), [&](std::size_t from, std::size_t to) {
    platform::EntryProbe probe(request.knownListing);
    // A planned path inside a renamed folder is looked for where it is now.
    const auto disk = [&](std::size_t i) { return nested.any && !nested.diskNewPath[i].isNull(); };
    for (std::size_t i = from; i < to; ++i) {
      if (i + kAhead < to) {
        const std::size_t a = i + kAhead;
        sources.prefetch(newHash[a]);
        if (disk(a)) probe.prefetch(nested.diskNewPath[a]);
        else probe.prefetch(news.folder(qsizetype(a)), news.name(qsizetype(a)));
      }
      const qsizetype k = qsizetype(i);
      if (e.issues[i] != PlanIssue::None) continue;
      const qsizetype j = sources.value(news, k, newHash[i]);
      bearer[i] = std::int32_t(j);
      if (j < 0 || j == k)
        taken[i] = disk(i) ? probe.exists(nested.diskNewPath[i]) : probe.exists(news.folder(k), news.name(k));
    }
  });
}

// A folder of the run that is stopped keeps its name: what lies in it was
// planned on the new name and cannot go either (shallow levels first).
// `dependent[i]` is the entry that waits for entry i to leave its name.
void stopInStoppedFolders(PlannedEntries& e, const RunRequest& request, const NestedPaths& nested,
                          const std::vector<std::int32_t>& dependent) {
  PathList& olds = e.oldPaths;
  PathList& news = e.newPaths;
  const std::size_t count = dependent.size();
  const auto runnable = [&](qsizetype i) { return e.issues[std::size_t(i)] == PlanIssue::None; };
  const auto stop = [&](qsizetype i, PlanIssue issue, const QString& detail) { stopEntry(e, i, issue, detail); };
  for (int level = 1; level <= nested.maxLevel; ++level) {
    for (std::size_t i = 0; i < count; ++i) {
      const qsizetype k = qsizetype(i);
      if (nested.level[i] != level || !runnable(k)) continue;
      for (const std::int32_t a : {nested.inFolder[i], nested.intoFolder[i]}) {
        if (a < 0 || runnable(a) || !runnable(k)) continue;
        // Shown where it is, as it stays.
        olds.setFrom(k, request.oldPaths, k);
        if (!nested.diskNewPath[i].isNull()) news.set(k, nested.diskNewPath[i]);
        stop(k, PlanIssue::FolderStays, QStringLiteral("(%1)").arg(platform::displayPath(olds.at(a))));
        for (qsizetype d = dependent[i]; d >= 0 && runnable(d); d = dependent[d])
          stop(d, PlanIssue::TakenOutside, QStringLiteral("(%1 keeps its name)").arg(platform::displayPath(olds.at(k))));
      }
    }
  }
}

// The plan's steps: every file after the one whose name it takes (`dep`); a
// cycle through a temporary name in the folder of its first file.
void orderSteps(RenamePlan& plan, const std::vector<std::int32_t>& dep, const NestedPaths& nested,
                const PathIndex& sources, const PathIndex& targetOf) {
  const PlannedEntries& e = plan.entries;
  const PathList& olds = e.oldPaths;
  const qsizetype n = qsizetype(dep.size());
  const auto runnable = [&](qsizetype i) { return e.issues[std::size_t(i)] == PlanIssue::None; };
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
      plan.temporaries << freeTemporaryName(olds.folder(i));
      plan.steps.push_back({i, group, PlannedStep::Via::ToTemporary});
      for (std::size_t k = path.size() - 1; k >= 1; --k) plan.steps.push_back({path[k], group, PlannedStep::Via::Direct});
      plan.steps.push_back({i, group, PlannedStep::Via::FromTemporary});
    }
  }
}

}  // namespace

PlannedEntry PlannedEntries::at(qsizetype i) const {
  return {oldPaths.at(i), newPaths.at(i), issue(i), reason(i)};
}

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
  PlannedEntries& e = plan.entries;
  e.oldPaths = firstEntries(request.oldPaths, n);
  e.newPaths = firstEntries(request.newPaths, n);
  e.issues.assign(std::size_t(n), PlanIssue::None);
  PathList& olds = e.oldPaths;
  PathList& news = e.newPaths;
  const auto runnable = [&](qsizetype i) { return e.issues[std::size_t(i)] == PlanIssue::None; };
  const auto stop = [&](qsizetype i, PlanIssue issue, const QString& detail) { stopEntry(e, i, issue, detail); };

  // The entries themselves: unchanged names, names that may not be used, files listed twice.
  // What needs only the entry itself (hashes of the paths, the name check) is
  // found for all entries at once, on every core; the MP3 layer's names are
  // final only once the run's earlier names are known.
  const std::size_t count = std::size_t(n);
  const bool namesFinal = !request.makeNamesUnique;
  std::vector<std::size_t> oldHash(count, 0), newHash(count, 0);
  std::vector<char> refused(count, 0), same(count, 0);
  common::forEachSlice(count, [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      const qsizetype k = qsizetype(i);
      oldHash[i] = olds.hash(k);
      if (!namesFinal) continue;
      newHash[i] = news.hash(k);
      same[i] = olds.equals(k, news, k);
      refused[i] = !same[i] && !refusal(request, olds, news, k).isEmpty();
    }
  });
  PathIndex sourceOf(olds, n);
  QSet<QString> claimed;
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kAhead < count) sourceOf.prefetch(oldHash[i + kAhead]);
    const qsizetype k = qsizetype(i);
    if (!sourceOf.insert(k, oldHash[i])) {
      stop(k, PlanIssue::ListedTwice, {});
      continue;
    }
    if (!namesFinal) {
      if (!olds.equals(k, news, k)) {
        const QString unique = uniqueName(news.at(k), claimed);
        news.set(k, unique);
        claimed.insert(unique);
      }
      same[i] = olds.equals(k, news, k);
    }
    if (same[i]) {
      e.issues[i] = PlanIssue::Unchanged;
    } else if (namesFinal ? refused[i] != 0 : !refusal(request, olds, news, k).isEmpty()) {
      stop(k, PlanIssue::InvalidName, QStringLiteral("(%1)").arg(refusal(request, olds, news, k)));
    }
  }

  std::vector<char>().swap(refused);
  std::vector<char>().swap(same);

  // Entries inside a folder that the run renames: their paths become the ones
  // they have once that folder has its new name, and they go a level after it.
  const NestedPaths nested = nestedPaths(e, sourceOf);
  std::optional<PathIndex> movedSources;  // the index over the paths as planned, when some moved
  if (nested.any) {
    for (std::size_t i = 0; i < count; ++i) {
      const qsizetype k = qsizetype(i);
      if (nested.intoItself[i] && runnable(k))
        stop(k, PlanIssue::InvalidName, QStringLiteral("(the folder would go into itself)"));
      if (!nested.oldPath[i].isNull()) {
        olds.set(k, nested.oldPath[i]);
        oldHash[i] = olds.hash(k);
      }
      if (!nested.newPath[i].isNull()) {
        news.set(k, nested.newPath[i]);
        newHash[i] = news.hash(k);
      }
    }
    movedSources.emplace(olds, n);
    for (std::size_t i = 0; i < count; ++i) movedSources->insert(qsizetype(i), oldHash[i]);
  }
  PathIndex& sources = movedSources ? *movedSources : sourceOf;
  std::vector<std::size_t>().swap(oldHash);  // a million entries hold megabytes each

  // Against the run: one new name for one file only (the first one gets it).
  // Each new path is hashed once, for both indexes.
  PathIndex targetOf(news, n);
  if (!namesFinal)
    for (std::size_t i = 0; i < count; ++i) newHash[i] = news.hash(qsizetype(i));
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
  findBearers(request, e, nested, sources, newHash, bearer, taken);
  std::vector<std::int32_t> dep(count, -1), dependent(count, -1);
  const auto block = [&](qsizetype i, const QString& detail) {
    stop(i, PlanIssue::TakenOutside, detail);
    // Whoever waited for this file to leave now finds its name taken.
    for (qsizetype k = dependent[i]; k >= 0 && runnable(k); k = dependent[k])
      stop(k, PlanIssue::TakenOutside, QStringLiteral("(%1 keeps its name)").arg(platform::displayPath(olds.at(i))));
  };
  for (qsizetype i = 0; i < n; ++i) {
    if (!runnable(i)) continue;
    const qsizetype j = bearer[std::size_t(i)];
    if (j >= 0 && j != i) {
      // A name freed only a level deeper comes too late for this entry.
      if (nested.any && nested.level[std::size_t(j)] > nested.level[std::size_t(i)]) {
        block(i, QStringLiteral("(%1 keeps its name until later)").arg(platform::displayPath(olds.at(j))));
      } else if (!copy && runnable(j)) {
        dep[i] = std::int32_t(j);
        dependent[j] = std::int32_t(i);
      } else {
        block(i, QStringLiteral("(%1 keeps its name)").arg(platform::displayPath(olds.at(j))));
      }
    } else if (taken[std::size_t(i)] && !(!copy && caseOnly(olds, news, i))) {
      block(i, {});
    }
  }

  std::vector<std::size_t>().swap(newHash);
  std::vector<std::int32_t>().swap(bearer);
  std::vector<char>().swap(taken);

  stopInStoppedFolders(e, request, nested, dependent);

  orderSteps(plan, dep, nested, sources, targetOf);

  for (qsizetype i = 0; i < n; ++i) {
    if (e.isConflict(i)) ++plan.conflicts;
    else if (e.issue(i) == PlanIssue::Unchanged) ++plan.unchanged;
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
  for (qsizetype i = 0; i < plan.entries.size(); ++i) {
    const QString& folder = plan.entries.oldPaths.folder(i);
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

  for (qsizetype i = 0; i < plan.entries.size(); ++i) {
    if (!plan.entries.isConflict(i)) continue;
    const PlannedEntry entry = plan.entries.at(i);
    RunFailure failure{entry.oldPath, entry.newPath, entry.reason};
    qCWarning(lcRename) << "not renamed:" << platform::displayPath(entry.oldPath) << "->"
                        << platform::displayPath(entry.newPath) << ":" << entry.reason;
    if (request.hooks.onFailure) request.hooks.onFailure(failure);
    result.failures.append(std::move(failure));
  }

  common::RunExecution run;
  run.steps.reserve(qsizetype(plan.steps.size()));
  for (const PlannedStep& step : plan.steps) {
    const QString oldPath = plan.entries.oldPaths.at(step.entry), newPath = plan.entries.newPaths.at(step.entry);
    common::RunStep s{oldPath, newPath, step.entry, step.cycle, true, oldPath, newPath};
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
  const LogArea logArea(lcRename);
  common::RunOutcome out = common::executeRun(run, request.hooks);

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

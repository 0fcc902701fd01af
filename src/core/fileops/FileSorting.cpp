#include "core/fileops/FileSorting.h"

#include "core/common/FileHelpers.h"
#include "core/common/LogCategories.h"
#include "core/common/TextFile.h"
#include "core/platform/DirectoryWalker.h"
#include "core/platform/FileAccess.h"
#include "core/platform/FileOps.h"
#include "core/platform/PathText.h"
#include "core/platform/FileTimes.h"
#include "core/platform/LogFile.h"
#include "core/platform/NativePath.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace vantorim::fileops {

using platform::withSlash;

namespace {

QString folderPart(const QString& path) {
  const qsizetype slash = path.lastIndexOf(u'/');
  return slash < 0 ? QString() : path.left(slash + 1);
}

QString namePart(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }

// The first code point of a text, as a string (a surrogate pair stays whole).
QString firstCharacter(const QString& text) {
  if (text.isEmpty()) return {};
  return text.left(text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1);
}

qsizetype codePoints(const QString& text) { return text.toUcs4().size(); }

// Only the letters A to Z change case in group folder names.
QString asciiLower(QString text) {
  for (QChar& c : text)
    if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 32);
  return text;
}

// Whether the initial of a name can name a group folder: a letter or a digit
// (a byte that is not UTF-8 counts as a letter of an older code page).
bool initialIsLetterOrDigit(const QString& name) {
  if (name.isEmpty()) return false;
  const QChar c = name.at(0);
  if (c.isLowSurrogate()) return true;  // a carried raw byte
  if (c.isHighSurrogate() && name.size() > 1 && name.at(1).isLowSurrogate())
    return QChar::isLetterOrNumber(QChar::surrogateToUcs4(c, name.at(1)));
  return c.isLetterOrNumber();
}

// Why the target of an item does not lie in a group folder directly below the
// root (or in the root itself); empty when it does.
QString targetRefusal(const QString& root, const SortItem& item) {
  const auto shown = [&] { return platform::displayPath(item.target); };
  if (root.isEmpty() || !item.target.startsWith(root))
    return QStringLiteral("%1 does not lie below the target folder").arg(shown());
  const QStringList parts = item.target.mid(root.size()).split(u'/');
  if (parts.size() > 2) return QStringLiteral("%1: a group folder name cannot hold \"/\"").arg(shown());
  for (const QString& part : parts)
    if (const QString why = groupNameRefusal(part); !why.isEmpty()) return shown() + QStringLiteral(": ") + why;
  return {};
}

}  // namespace

SortPlan planSort(const QStringList& sources, const SortSettings& s) {
  SortPlan plan;
  if (s.criterion == SortCriterion::SizeClass && s.upper < s.lower) {
    plan.boundsRefused = true;
    return plan;
  }
  const QString root = withSlash(s.targetRoot);
  plan.root = root;
  if (s.criterion == SortCriterion::ContainedText) {
    if (s.text.isEmpty()) {
      plan.refusal = QStringLiteral("no text is given to look for; no file is sorted");
      return plan;
    }
    if (const QString why = groupNameRefusal(s.text); !why.isEmpty()) {
      plan.refusal = QStringLiteral("the text \"%1\" cannot name a group folder: %2").arg(s.text, why);
      return plan;
    }
  }
  for (const QString& source : sources) {
    const QString name = namePart(source);
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString base = dot < 0 ? name : name.left(dot);
    QString group;
    switch (s.criterion) {
      case SortCriterion::InitialCharacter: {
        if (name.startsWith(u'.')) {
          // Its initial would name the folder "." (the file would only be renamed).
          plan.leftOut.push_back({source, {}, QStringLiteral("a name beginning with \".\" keeps its place")});
          continue;
        }
        const QString upper = common::UpperCaseLatin1(base);
        if (upper.isEmpty()) continue;
        if (s.initialRange) {
          const char32_t first = upper.toUcs4().front();
          if (first < s.from.unicode() || first > s.to.unicode()) continue;
        }
        if (codePoints(upper) < s.minimumLength) continue;
        if (!initialIsLetterOrDigit(name)) {
          plan.leftOut.push_back({source, {}, QStringLiteral("the name begins with no letter or digit; it keeps its place")});
          continue;
        }
        group = root + asciiLower(firstCharacter(name)) + u'/';
        break;
      }
      case SortCriterion::ContainedText:
        if (!source.contains(s.text, Qt::CaseSensitive)) continue;
        group = root + s.text + u'/';
        break;
      case SortCriterion::FileType: {
        const QString ext = dot < 0 ? QString() : common::LowerCaseLatin1(name.mid(dot + 1)).left(6);
        group = ext.isEmpty() ? root : root + ext + u'/';
        break;
      }
      case SortCriterion::SizeClass: {
        const platform::EntryStat st = platform::statPath(source);
        if (!st.ok) {
          plan.unreadable.push_back({source, {}, platform::systemErrorText(st.error)});
          continue;
        }
        const auto size = static_cast<std::uint64_t>(st.size < 0 ? 0 : st.size);
        if (size < s.lower || size > s.upper) continue;
        group = root + QString::number(s.lower) + u'/';
        break;
      }
      case SortCriterion::FileDate: {
        QString why;
        const std::optional<platform::FileTimes> t = platform::readFileTimes(source, &why);
        if (!t) {
          plan.unreadable.push_back({source, {}, why});
          continue;
        }
        QDate d = t->lastWrite.toDateTime().toLocalTime().date();
        if (s.dateTaken) {
          const rename::TakenTime taken = rename::takenTimeOf(rename::readTakenDate(source), s.corrections);
          if (taken.fromTag) d = taken.time.date();
        }
        const QString day = QStringLiteral("%1").arg(d.day(), 2, 10, QChar(u'0'));
        const QString month = QStringLiteral("%1").arg(d.month(), 2, 10, QChar(u'0'));
        const QString year = QString::number(d.year());
        group = root + (s.dateFormat == common::dfMMDDYYYY ? month + u'-' + day : day + u'-' + month) + u'-' + year + u'/';
        break;
      }
    }
    plan.items.push_back({source, group + name});
  }
  return plan;
}

QString groupNameRefusal(const QString& group) {
  if (group.isEmpty()) return QStringLiteral("a group folder name cannot be empty");
  if (group == QLatin1String(".") || group == QLatin1String(".."))
    return QStringLiteral("a group folder cannot be named \".\" or \"..\"");
  if (group.contains(u'/')) return QStringLiteral("a group folder name cannot hold \"/\"");
  if (group.contains(QChar(0))) return QStringLiteral("a group folder name cannot hold a NUL character");
  return {};
}

QString createdFoldersPath(const QString& logPath) { return logPath + QStringLiteral(".folders"); }

namespace {

// Whether a file (not a real folder) bears the name: the uniqueness rule.
bool fileNameTaken(const QString& path) {
  const platform::EntryStat st = platform::statPath(path);
  return st.ok && st.kind != platform::EntryKind::Folder;
}

// Removes a side file the caller wrote, never a link or another user's file.
void removeSideFile(const QString& path) {
  const auto [folder, name] = platform::splitLastComponent(path);
  const platform::FolderFd dir = platform::openFolderSafely(folder);
  bool exists = false;
  if (dir.valid() && platform::sideFileRefusal(dir.get(), platform::nativePath(name), &exists).isEmpty() && exists)
    (void)platform::removeFileAt(dir.get(), name);
}

QString withoutSlash(const QString& folder) {
  return folder.size() > 1 && folder.endsWith(u'/') ? folder.left(folder.size() - 1) : folder;
}

// One sort run: the plan's files, its log and the list of the folders it made,
// carried out as a run of the journal.
class SortRun {
public:
  SortRun(const SortPlan& plan, bool copy, const QString& logPath, const common::RunHooks& hooks)
      : m_plan(plan), m_copy(copy), m_logPath(logPath), m_sidePath(createdFoldersPath(logPath)), m_hooks(hooks) {}

  SortOutcome run();

private:
  bool begin();
  void planSteps();
  platform::OpResult recordBatch(qsizetype first, qsizetype end);
  platform::OpResult recordChange(common::ChangeKind kind, const QString& path, const QString& target, qint64* id);
  platform::OpResult startSideFile();
  platform::OpResult appendFolder(const QString& folder);
  platform::OpResult ensureFolder(const QString& folder, platform::FolderFd& fd);
  platform::OpResult place(const QString& source, const QString& target, const platform::FolderFd& folder);
  platform::OpResult act(common::RunStep& step);
  platform::OpResult sortOne(common::RunStep& step);
  QString uniqueTarget(const QString& target);
  platform::OpResult halt(const QString& why);

  const SortPlan& m_plan;
  const bool m_copy;
  const QString m_logPath;
  const QString m_sidePath;
  const common::RunHooks& m_hooks;
  common::OperationLog m_log;
  common::RunRecorder m_journal;
  common::RunExecution m_exec;
  platform::LogFile m_side;
  bool m_sideStarted = false;
  QSet<QString> m_reserved;  // targets handed out by this run
  SortOutcome m_out;
};

platform::OpResult SortRun::halt(const QString& why) {
  if (!m_exec.halted) {
    m_exec.halted = true;
    m_out.stoppedByLog = true;
    if (m_out.logError.isEmpty()) m_out.logError = why;
    qCWarning(lcFileops) << "sort stopped: the record cannot be written:" << why;
  }
  return platform::OpResult::failure(m_out.logError);
}

QString SortRun::uniqueTarget(const QString& target) {
  const QString unique =
      common::UniqueFileName(target, [this](const QString& p) { return m_reserved.contains(p) || fileNameTaken(p); });
  m_reserved.insert(unique);
  return unique;
}

bool SortRun::begin() {
  if (const platform::OpResult r = m_log.begin(m_logPath); !r) {
    // Moves without a record are never made; a copy would empty a log it cannot use.
    m_out.logRefused = true;
    m_out.logError = r.error;
    return false;
  }
  if (!m_copy) {
    const auto [folder, name] = platform::splitLastComponent(m_sidePath);
    QString why;
    const platform::FolderFd dir = platform::openFolderSafely(folder, &why);
    if (dir.valid()) why = platform::sideFileRefusal(dir.get(), platform::nativePath(name));
    if (why.isEmpty()) why = platform::LogFile::checkWritable(m_sidePath).error;
    if (!why.isEmpty()) {
      m_out.logRefused = true;
      m_out.logError = QStringLiteral("the folder list %1: %2; nothing was changed")
                           .arg(platform::displayPath(m_sidePath), why);
      return false;
    }
  }
  return true;
}

// One step per group folder the run makes (parents first, before the first
// file that goes there, in the same group so a file that cannot move does
// not leave its new folder behind) and one per file.
void SortRun::planSteps() {
  QSet<QString> made;      // folders a step of the run makes
  QSet<QString> existing;  // folders seen there
  for (qsizetype i = 0; i < m_plan.items.size(); ++i) {
    const SortItem& item = m_plan.items[i];
    if (item.target == item.source) {
      ++m_out.skipped;  // already in its group: a new name would be no sort
      continue;
    }
    const QString target = uniqueTarget(item.target);
    QStringList missing;
    for (QString f = withoutSlash(folderPart(target)); f.size() > 1 && !made.contains(f) && !existing.contains(f);
         f = withoutSlash(folderPart(f))) {
      if (platform::entryExists(f)) {
        existing.insert(f);
        break;
      }
      missing.prepend(f);
    }
    const int group = missing.isEmpty() ? -1 : int(i);
    for (const QString& f : missing) {
      common::RunStep step;
      step.kind = common::ChangeKind::CreatedFolder;
      step.from = f;
      step.item = i;
      step.group = group;
      step.lastOfItem = false;
      step.itemFrom = item.source;
      step.itemTo = target;
      m_exec.steps.append(step);
      made.insert(f);
    }
    common::RunStep step;
    step.kind = m_copy ? common::ChangeKind::Copied : common::ChangeKind::Moved;
    step.from = item.source;
    step.to = target;
    step.item = i;
    step.group = group;
    step.itemFrom = item.source;
    step.itemTo = target;
    m_exec.steps.append(step);
  }
}

platform::OpResult SortRun::startSideFile() {
  if (m_sideStarted) return platform::OpResult::success();
  // Replaced together with the log (just after its first pairs): the list
  // never belongs to another run's log.
  if (const platform::OpResult r = m_side.openEmpty(m_sidePath); !r)
    return halt(QStringLiteral("the folder list %1: %2").arg(platform::displayPath(m_sidePath), r.error));
  m_sideStarted = true;
  return platform::OpResult::success();
}

platform::OpResult SortRun::appendFolder(const QString& folder) {
  if (m_copy) return platform::OpResult::success();
  if (const platform::OpResult r = startSideFile(); !r) return r;
  if (const platform::OpResult r = m_side.append(common::logLine(folder)); !r)
    return halt(QStringLiteral("the folder list %1: %2").arg(platform::displayPath(m_sidePath), r.error));
  return platform::OpResult::success();
}

// The pairs of a batch go to the log and its folders to the folder list, each
// write checked, before any of its steps is taken (the journal holds them
// already).
platform::OpResult SortRun::recordBatch(qsizetype first, qsizetype end) {
  if (m_copy) return platform::OpResult::success();
  bool pairs = false;
  for (qsizetype k = first; k < end; ++k) {
    const common::RunStep& s = m_exec.steps[k];
    if (s.kind != common::ChangeKind::Moved) continue;
    m_log.record(s.from, s.to);
    pairs = true;
  }
  if (pairs) {
    if (const platform::OpResult r = m_log.flush(); !r)
      return halt(QStringLiteral("the log %1: %2").arg(platform::displayPath(m_logPath), r.error));
    if (const platform::OpResult r = startSideFile(); !r) return r;
  }
  for (qsizetype k = first; k < end; ++k)
    if (m_exec.steps[k].kind == common::ChangeKind::CreatedFolder)
      if (const platform::OpResult r = appendFolder(m_exec.steps[k].from); !r) return r;
  return platform::OpResult::success();
}

// A change the run did not plan (a cleaned name tried again, a folder made
// again), put in the journal before it is made.
platform::OpResult SortRun::recordChange(common::ChangeKind kind, const QString& path, const QString& target,
                                         qint64* id) {
  QList<common::JournalChange> change{{0, kind, path, target, {}, {}, false, {}}};
  if (const platform::OpResult r = m_journal.writeAhead(change); !r) {
    m_out.journalFailed = true;
    return halt(r.error);
  }
  if (id) *id = change.front().id;
  return platform::OpResult::success();
}

platform::OpResult SortRun::ensureFolder(const QString& folder, platform::FolderFd& fd) {
  QHash<QString, qint64> ids;
  platform::MakePathOptions options;
  options.beforeMaking = [&](const QString& f) {
    if (const platform::OpResult r = appendFolder(f); !r) return r;
    return recordChange(common::ChangeKind::CreatedFolder, f, {}, &ids[f]);
  };
  // A group folder must be the user's own; the root itself may be shared.
  options.ownLastFolder = withSlash(folder) != m_plan.root;
  options.opened = &fd;
  QStringList made;
  options.made = &made;
  const platform::OpResult r = platform::makePath(folder, options);
  for (const QString& f : made) {
    m_out.createdFolders << f;
    m_journal.markDone(ids.value(f), f);
  }
  return r;
}

platform::OpResult SortRun::place(const QString& source, const QString& target, const platform::FolderFd& folder) {
  if (m_copy) return platform::copyNoOverwrite(source, target);
  return platform::moveIntoFolder(source, folder.get(), namePart(target), target);
}

// Moves one file; when its folder or the move cannot be made, the target is
// cleaned of invalid characters and tried once more (on record first).
platform::OpResult SortRun::sortOne(common::RunStep& step) {
  const QString source = step.from;
  QString target = step.to;
  const auto recordRetry = [&](const QString& to) {
    if (!m_copy) {
      m_log.record(source, to);
      if (const platform::OpResult r = m_log.flush(); !r)
        return halt(QStringLiteral("the log %1: %2").arg(platform::displayPath(m_logPath), r.error));
    }
    return recordChange(step.kind, source, to, nullptr);
  };
  platform::FolderFd folder;
  platform::OpResult r = ensureFolder(folderPart(target), folder);
  bool folderReady = r.ok;
  if (!r && !m_exec.halted) {
    const QString cleaned = uniqueTarget(common::RemoveInvalidChars(target));
    if (cleaned != target) {
      target = cleaned;
      r = recordRetry(target);
      if (r) r = ensureFolder(folderPart(target), folder);
      folderReady = r.ok;
    }
  }
  if (r) r = place(source, target, folder);
  if (!r && folderReady && !m_exec.halted) {
    const QString cleaned = uniqueTarget(common::RemoveInvalidChars(target));
    if (cleaned != target) {
      platform::FolderFd second;
      platform::OpResult retry = recordRetry(cleaned);
      if (retry) retry = ensureFolder(folderPart(cleaned), second);
      if (retry) retry = place(source, cleaned, second);
      if (retry) target = cleaned;
      if (retry || m_exec.halted) r = retry;
    }
  }
  if (m_exec.halted) return platform::OpResult::failure(m_out.logError);  // not tried: the run ends here
  step.itemTo = target;
  if (!r) {
    qCWarning(lcFileops) << "sort:" << platform::displayPath(source) << r.error;
    return r;
  }
  step.to = target;
  if (!m_copy) m_out.log << source << target;
  return r;
}

platform::OpResult SortRun::act(common::RunStep& step) {
  if (step.kind != common::ChangeKind::CreatedFolder) return sortOne(step);
  // Made relative to its parent's descriptor; anything of that name (a
  // folder that appeared since, a link) fails the file's group.
  const platform::OpResult r = platform::makeFolder(step.from);
  if (!r) return platform::OpResult::failure(QStringLiteral("cannot create folder %1: %2").arg(platform::displayPath(step.from), r.error));
  m_out.createdFolders << step.from;
  return r;
}

SortOutcome SortRun::run() {
  if (!m_plan.refusal.isEmpty()) {
    m_out.refused = true;
    m_out.refusal = m_plan.refusal;
    return m_out;
  }
  for (const SortItem& item : m_plan.items) {
    if (item.target == item.source) continue;
    if (const QString why = targetRefusal(m_plan.root, item); !why.isEmpty()) {
      m_out.refused = true;
      m_out.refusal = why;
      return m_out;
    }
  }
  if (!begin()) return m_out;
  planSteps();

  if (!m_exec.steps.isEmpty()) {
    // No run in the journal when there is nothing to do.
    if (const platform::OpResult begun = m_journal.begin(m_plan.tool, {withoutSlash(m_plan.root)}); !begun) {
      m_out.logRefused = true;
      m_out.journalFailed = true;
      m_out.logError = m_journal.error();
      m_log.finish({});
      return m_out;
    }
    m_exec.itemsBefore = m_out.skipped;
    m_exec.itemCount = m_plan.items.size();
    m_exec.journal = &m_journal;
    m_exec.act = [this](common::RunStep& step) { return act(step); };
    m_exec.revert = [this](const common::RunStep& step) {
      // Only a group folder made for a file that could not go there is taken back.
      if (step.kind != common::ChangeKind::CreatedFolder)
        return platform::OpResult::failure(QStringLiteral("a move is never taken back"));
      const platform::OpResult r = platform::removeEmptyFolder(step.from);
      if (r) m_out.createdFolders.removeAll(step.from);
      return r;
    };
    m_exec.recordAhead = [this](qsizetype first, qsizetype end) { return recordBatch(first, end); };
    common::RunHooks hooks = m_hooks;
    const LogArea logArea(lcFileops);
    const common::RunOutcome done = common::executeRun(m_exec, hooks);
    m_out.done = done.done;
    m_out.failures = done.failures;
    m_out.cancelled = done.cancelled;
    m_out.journalRun = done.journalRun;
    if (done.stoppedByLog) {
      m_out.stoppedByLog = true;
      m_out.journalFailed = m_out.journalFailed || done.journalFailed;
      if (m_out.logError.isEmpty()) m_out.logError = done.logError;
    }
  }

  if (m_copy) {
    m_log.finish({});
    if (m_out.done > 0) {
      // A copy cannot be undone from the log: the record of an earlier move goes.
      platform::LogFile empty;
      const platform::OpResult r = empty.openEmpty(m_logPath);
      if (!r) m_out.logError = r.error;
      empty.close();
      removeSideFile(m_sidePath);
    }
    m_out.logWritten = m_out.logError.isEmpty();
    return m_out;
  }
  const platform::OpResult finished = m_log.finish(m_out.log);
  m_side.close();
  if (m_out.logError.isEmpty()) m_out.logError = finished.ok ? m_log.error() : finished.error;
  m_out.logWritten = finished.ok && !m_out.stoppedByLog;
  // Every done move was on record before it happened.
  m_out.undoPossible = m_out.done > 0 && m_log.started();
  return m_out;
}

// The lines of a list written with logLine(); a last line without its line
// break was cut while it was written and is left out.
QList<QByteArray> completeLines(const QByteArray& bytes) {
  QList<QByteArray> lines = bytes.split('\n');
  lines.removeLast();  // what follows the last line break: empty, or a cut line
  for (QByteArray& line : lines)
    if (line.endsWith('\r')) line.chop(1);
  return lines;
}

}  // namespace

SortOutcome runSort(const SortPlan& plan, bool copy, const QString& logPath, const common::RunHooks& hooks) {
  return SortRun(plan, copy, logPath, hooks).run();
}

SortUndoOutcome undoSort(const QString& logPath) {
  SortUndoOutcome out;
  out.moves = common::undoLog(logPath);
  if (!out.moves.logRead) return out;
  const QString side = createdFoldersPath(logPath);
  if (!platform::entryExists(side)) return out;
  QFile list;
  QString why;
  if (!platform::openOwnFileForReading(list, side, &why)) {
    out.folderListError = QStringLiteral("%1: %2").arg(platform::displayPath(side), why);
    return out;
  }
  QStringList folders;
  for (const QByteArray& line : completeLines(list.readAll()))
    if (!line.isEmpty()) folders << common::pathFromLogLine(line);
  list.close();
  // Deepest first; a folder that holds anything stays.
  std::stable_sort(folders.begin(), folders.end(),
                   [](const QString& a, const QString& b) { return a.count(u'/') > b.count(u'/'); });
  qsizetype left = 0;
  for (const QString& folder : folders) {
    if (platform::removeEmptyFolder(folder)) ++out.foldersRemoved;
    else if (platform::entryExists(folder)) ++left;
  }
  if (left == 0 || out.moves.complete()) removeSideFile(side);
  return out;
}

QStringList collectSortFiles(const QString& folder, const QString& filter) {
  QStringList masks;
  for (QString mask : QString(filter).replace(u'|', u';').split(u';')) {
    mask = mask.trimmed();
    if (mask.isEmpty() || mask == QStringLiteral("*.*")) mask = QStringLiteral("*");
    if (!masks.contains(mask)) masks << mask;
  }
  if (masks.isEmpty()) masks << QStringLiteral("*");
  const QString root = withSlash(folder);
  QStringList files;
  for (const QString& mask : masks) common::FindFilesRecursive(root + mask, files);
  files.removeDuplicates();
  return files;
}

}  // namespace vantorim::fileops

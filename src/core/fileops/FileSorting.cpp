#include "core/fileops/FileSorting.h"

#include "core/common/FileHelpers.h"
#include "core/common/LogCategories.h"
#include "core/common/TextFile.h"
#include "core/platform/DirectoryWalker.h"
#include "core/platform/FileOps.h"
#include "core/platform/FileTimes.h"
#include "core/platform/NativePath.h"

#include <QFile>

namespace vantorim::fileops {

namespace {

QString withSlash(QString folder) {
  if (!folder.endsWith(u'/')) folder += u'/';
  return folder;
}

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

// Creates `folder` with all missing parents; adds the ones it made to `created`, parents first.
platform::OpResult makeFolders(const QString& folder, QStringList& created) {
  QStringList missing;
  QString f = folder;
  while (f.size() > 1) {
    if (f.endsWith(u'/')) f.chop(1);
    if (platform::statPath(f).ok) break;
    missing.prepend(f);
    f = f.left(f.lastIndexOf(u'/'));
  }
  const platform::OpResult r = platform::makePath(folder);
  if (r) created << missing;
  return r;
}

}  // namespace

SortPlan planSort(const QStringList& sources, const SortSettings& s) {
  SortPlan plan;
  if (s.criterion == SortCriterion::SizeClass && s.upper < s.lower) {
    plan.boundsRefused = true;
    return plan;
  }
  const QString root = withSlash(s.targetRoot);
  for (const QString& source : sources) {
    const QString name = namePart(source);
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString base = dot < 0 ? name : name.left(dot);
    QString group;
    switch (s.criterion) {
      case SortCriterion::InitialCharacter: {
        const QString upper = common::UpperCaseLatin1(base);
        if (upper.isEmpty()) continue;  // no initial to group by (".gitignore")
        if (s.initialRange) {
          const char32_t first = upper.toUcs4().front();
          if (first < s.from.unicode() || first > s.to.unicode()) continue;
        }
        if (codePoints(upper) < s.minimumLength) continue;
        group = root + asciiLower(firstCharacter(name)) + u'/';
        break;
      }
      case SortCriterion::ContainedText:
        if (s.text.isEmpty() || !source.contains(s.text, Qt::CaseSensitive)) continue;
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
        const QDate d = t->lastWrite.toDateTime().toLocalTime().date();
        const QString day = QStringLiteral("%1").arg(d.day(), 2, 10, QChar(u'0'));
        const QString month = QStringLiteral("%1").arg(d.month(), 2, 10, QChar(u'0'));
        const QString year = QString::number(d.year());
        group = root + (s.dateFormat == app::dfMMDDYYYY ? month + u'-' + day : day + u'-' + month) + u'-' + year + u'/';
        break;
      }
    }
    plan.items.push_back({source, group + name});
  }
  return plan;
}

QString createdFoldersPath(const QString& logPath) { return logPath + QStringLiteral(".folders"); }

SortOutcome runSort(const SortPlan& plan, bool copy, const QString& logPath, const common::RunHooks& hooks) {
  SortOutcome out;
  common::OperationLog log;
  if (const platform::OpResult r = log.begin(logPath); !r) {
    out.logRefused = log.refused();
    out.logError = r.error;
    if (out.logRefused) return out;
  }
  QFile::remove(createdFoldersPath(logPath));  // belongs to an earlier sort

  const qsizetype total = plan.items.size();
  for (qsizetype i = 0; i < total; ++i) {
    if (hooks.cancelled()) {
      out.cancelled = true;
      break;
    }
    const SortItem& item = plan.items[i];
    if (item.target == item.source) {
      ++out.skipped;  // already in its group: a new name would be no sort
    } else {
      QString target = common::UniqueFileName(item.target);
      platform::OpResult r = makeFolders(folderPart(target), out.createdFolders);
      if (!r) {
        target = common::UniqueFileName(common::RemoveInvalidChars(target));
        r = makeFolders(folderPart(target), out.createdFolders);
      }
      const auto attempt = [&](const QString& to) {
        if (copy) return platform::copyNoOverwrite(item.source, to);
        log.record(item.source, to);
        log.flush();
        return platform::renameNoReplace(item.source, to);
      };
      if (r) r = attempt(target);
      if (!r) {
        const QString cleaned = common::UniqueFileName(common::RemoveInvalidChars(target));
        if (cleaned != target && makeFolders(folderPart(cleaned), out.createdFolders)) {
          const platform::OpResult second = attempt(cleaned);
          if (second) target = cleaned;
          r = second.ok ? second : r;
        }
      }
      if (r) {
        ++out.done;
        if (!copy) out.log << item.source << target;
      } else {
        out.failures.push_back({item.source, target, r.error});
        qCWarning(lcCommon) << "sort:" << platform::displayPath(item.source) << r.error;
      }
    }
    if (hooks.onProgress) hooks.onProgress(i + 1, total);
  }

  const platform::OpResult finished = log.finish(out.log);
  if (!finished && out.logError.isEmpty()) out.logError = finished.error;
  if (!copy && !out.createdFolders.isEmpty()) {
    QByteArray bytes;
    for (const QString& f : out.createdFolders) bytes += common::logLine(f);
    QString why;
    if (!common::writeFileAtomic(createdFoldersPath(logPath), bytes, &why) && out.logError.isEmpty())
      out.logError = why;
  }
  out.logWritten = out.logError.isEmpty();
  return out;
}

SortUndoOutcome undoSort(const QString& logPath) {
  SortUndoOutcome out;
  QString why;
  const std::optional<QList<common::LogPair>> pairs = common::readLogPairs(logPath, &why);
  if (!pairs) {
    out.moves.reasons << why;
    return out;
  }
  out.moves = common::undoPairs(*pairs);
  QFile list(createdFoldersPath(logPath));
  if (list.open(QIODevice::ReadOnly)) {
    QList<QByteArray> lines = list.readAll().split('\n');
    list.close();
    // Deepest first; a folder that holds anything stays.
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
      QByteArray line = *it;
      if (line.endsWith('\r')) line.chop(1);
      if (line.isEmpty()) continue;
      if (platform::removeEmptyFolder(platform::pathFromNative(line))) ++out.foldersRemoved;
    }
    QFile::remove(createdFoldersPath(logPath));
  }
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

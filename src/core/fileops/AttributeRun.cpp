#include "core/fileops/AttributeRun.h"

#include "core/common/FileHelpers.h"
#include "core/common/LogCategories.h"
#include "core/common/OperationLog.h"
#include "core/fileops/DateTimeNumber.h"
#include "core/platform/Attributes.h"
#include "core/platform/LogFile.h"
#include "core/platform/NativePath.h"

#include <QFile>

#include <cstdlib>

namespace vantorim::fileops {

namespace {

using platform::FileTime;

constexpr qsizetype kBatchItems = 64;
constexpr std::uint32_t kSettable =
    platform::AttrReadOnly | platform::AttrHidden | platform::AttrSystem | platform::AttrArchive;

const QString kNoDosAttributes = QStringLiteral("keeps no system or archive attribute");

// Paths of folders from a recursive walk end with '/'; the system calls get them without.
QString operationPath(const QString& path) {
  if (path.size() > 1 && path.endsWith(u'/')) return path.left(path.size() - 1);
  return path;
}

QDate newDate(const DateRow& row, const QDate& found) {
  const int day = row.day.fixed ? row.day.value : found.day();
  const int month = row.month.fixed ? row.month.value : found.month();
  const int year = row.year.fixed ? row.year.value : found.year();
  return QDate(year, month, day);  // invalid when the month has no such day
}

struct Clock {
  qint64 hour, minute, second;
};

Clock newTime(const TimeRow& row, qsizetype n, const QTime& found) {
  Clock c{};
  // The hour step counts only when the hour itself is fixed.
  c.hour = row.hour.fixed ? row.hour.value + (row.hours.on ? qint64(n) * row.hours.value : 0) : found.hour();
  c.minute = (row.minute.fixed ? row.minute.value : found.minute()) + (row.minutes.on ? qint64(n) * row.minutes.value : 0);
  c.second = (row.second.fixed ? row.second.value : found.second()) + (row.seconds.on ? qint64(n) * row.seconds.value : 0);
  if (c.second > 59) {
    c.minute += c.second / 60;
    c.second %= 60;
  }
  if (c.minute > 59) {
    c.hour += c.minute / 60;
    c.minute %= 60;
  }
  return c;
}

QDateTime at(const QDate& date, qint64 hour, qint64 minute, qint64 second) {
  return QDateTime(date, QTime(int(hour), int(minute), int(second)), Qt::LocalTime);
}

// A failed read is logged as zero, which undo leaves alone.
QByteArray stampLine(const std::optional<platform::FileTimes>& t, FileTime platform::FileTimes::*which) {
  if (!t) return "0\r\n";
  return formatDateTimeNumber(toDateTimeNumber(((*t).*which).toDateTime())).toLatin1() + "\r\n";
}

struct ItemState {
  QString path;
  std::uint32_t attributes = 0;
  std::optional<platform::FileTimes> times;
  QString readError;
};

QByteArray blockOf(AttributeMode mode, const ItemState& s) {
  QByteArray b = common::logLine(s.path);
  if (mode != AttributeMode::Attributes) {
    b += stampLine(s.times, &platform::FileTimes::created);
    b += stampLine(s.times, &platform::FileTimes::lastWrite);
    b += stampLine(s.times, &platform::FileTimes::lastAccess);
  }
  if (modeSetsAttributes(mode)) b += QByteArray::number(s.attributes) + "\r\n";
  return b;
}

// Applies the attribute bits group by group, so a bit the file system cannot
// hold does not keep the others from being set.
void applyAttributes(const QString& path, const QString& shownPath, std::uint32_t bits,
                     QList<common::ItemFailure>& failures, QStringList& notices) {
  const std::uint32_t groups[] = {platform::AttrReadOnly, platform::AttrHidden,
                                  platform::AttrSystem | platform::AttrArchive};
  for (const std::uint32_t which : groups) {
    const platform::OpResult r = platform::setAttributes(path, bits, which);
    if (r) continue;
    if (r.error.contains(kNoDosAttributes)) {
      if ((bits & which) == 0) continue;  // nothing to keep: clearing is moot
      const QString notice = QStringLiteral("The file system keeps no system or archive attribute; they were not set.");
      if (!notices.contains(notice)) notices << notice;
    } else {
      failures.push_back({shownPath, shownPath, r.error});
    }
  }
}

void notifyCreation(QStringList& notices) {
  const QString notice = platform::creationTimeNotSettableText();
  if (!notices.contains(notice)) notices << notice;
}

bool sameToTheMillisecond(const FileTime& a, const FileTime& b) {
  const qint64 da = a.seconds * 1000000000LL + a.nanoseconds;
  const qint64 db = b.seconds * 1000000000LL + b.nanoseconds;
  return std::llabs(da - db) < 1000000;
}

}  // namespace

bool modeSetsAttributes(AttributeMode mode) { return mode == AttributeMode::Attributes || mode == AttributeMode::All; }
bool modeSetsDates(AttributeMode mode) {
  return mode == AttributeMode::Date || mode == AttributeMode::DateTime || mode == AttributeMode::All;
}
bool modeSetsTimes(AttributeMode mode) {
  return mode == AttributeMode::Time || mode == AttributeMode::DateTime || mode == AttributeMode::All;
}

int hourOf12HourEntry(int hour, bool pm) {
  if (!pm) return hour;
  return hour == 12 ? 0 : hour + 12;
}

NewStamps computeStamps(const AttributeSettings& s, qsizetype n, const Stamps& found) {
  NewStamps out;
  switch (s.mode) {
    case AttributeMode::Attributes:
      return out;
    case AttributeMode::Date: {
      const QDate dc = newDate(s.createdDate, found.created.date());
      const QDate dw = newDate(s.writeDate, found.lastWrite.date());
      const QDate da = newDate(s.accessDate, found.lastAccess.date());
      if (!dc.isValid() || !dw.isValid() || !da.isValid()) {
        out.impossible = true;
        return out;
      }
      const auto keepClock = [](const QDate& d, const QDateTime& f) {
        const QTime t = f.time();
        return at(d, t.hour(), t.minute(), t.second());
      };
      out.created = keepClock(dc, found.created);
      out.lastWrite = keepClock(dw, found.lastWrite);
      out.lastAccess = keepClock(da, found.lastAccess);
      return out;
    }
    case AttributeMode::Time: {
      const Clock c = newTime(s.createdTime, n, found.created.time());
      const Clock w = newTime(s.writeTime, n, found.lastWrite.time());
      out.created = at(found.created.date(), c.hour % 24, c.minute, c.second);
      out.lastWrite = at(found.lastWrite.date(), w.hour % 24, w.minute, w.second);
      return out;  // last access stays exactly as it was
    }
    case AttributeMode::DateTime:
    case AttributeMode::All: {
      const QDate dc = newDate(s.createdDate, found.created.date());
      const QDate dw = newDate(s.writeDate, found.lastWrite.date());
      const QDate da = newDate(s.accessDate, found.lastAccess.date());
      if (!dc.isValid() || !dw.isValid() || !da.isValid()) {
        out.impossible = true;
        return out;
      }
      const Clock c = newTime(s.createdTime, n, found.created.time());
      const Clock w = newTime(s.writeTime, n, found.lastWrite.time());
      out.created = at(dc.addDays(c.hour / 24), c.hour % 24, c.minute, c.second);
      out.lastWrite = at(dw.addDays(w.hour / 24), w.hour % 24, w.minute, w.second);
      out.lastAccess = QDateTime(da, found.lastAccess.time(), Qt::LocalTime);
      return out;
    }
  }
  return out;
}

AttributeRunOutcome runAttributeChange(const QStringList& items, const AttributeSettings& settings,
                                       const QString& logPath, const common::RunHooks& hooks) {
  AttributeRunOutcome out;
  if (const QString why = common::logPathRefusal(logPath); !why.isEmpty()) {
    out.logRefused = true;
    out.logError = why;
    return out;
  }
  platform::LogFile log;
  if (const platform::OpResult made = log.openEmpty(logPath); !made) {
    out.logError = made.error;
    qCWarning(lcCommon) << "undo record" << platform::displayPath(logPath) << "cannot be written:" << made.error;
  }
  const QByteArray head = QByteArray::number(int(settings.mode)) + "\r\n";
  QList<QByteArray> blocks;  // of the items recorded so far
  const auto append = [&](const QByteArray& bytes) {
    if (!log.isOpen() || !out.logError.isEmpty()) return;
    if (const platform::OpResult r = log.append(bytes); !r) out.logError = r.error;
  };
  append(head);

  const qsizetype total = items.size();
  qsizetype i = 0;
  while (i < total && !out.cancelled) {
    // Record a batch ahead, then carry it out.
    QList<ItemState> batch;
    QByteArray bytes;
    for (qsizetype k = i; k < total && k < i + kBatchItems; ++k) {
      ItemState s;
      s.path = items[k];
      const QString op = operationPath(s.path);
      s.attributes = platform::readAttributes(op);
      if (settings.mode != AttributeMode::Attributes) s.times = platform::readFileTimes(op, &s.readError);
      blocks << blockOf(settings.mode, s);
      bytes += blocks.back();
      batch << s;
    }
    append(bytes);

    for (const ItemState& s : batch) {
      if (hooks.cancelled()) {
        out.cancelled = true;
        break;
      }
      const QString op = operationPath(s.path);
      const QString shown = platform::displayPath(s.path);
      if (settings.mode != AttributeMode::Attributes) {
        if (!s.times) {
          out.failures.push_back({shown, shown, s.readError});
        } else {
          const Stamps found{s.times->created.toDateTime(), s.times->lastWrite.toDateTime(),
                             s.times->lastAccess.toDateTime()};
          const NewStamps next = computeStamps(settings, i, found);
          if (next.impossible) {
            ++out.impossibleDates;
          } else {
            std::optional<FileTime> write, access;
            if (next.lastWrite) write = FileTime::fromDateTime(*next.lastWrite);
            if (next.lastAccess) {
              access = FileTime::fromDateTime(*next.lastAccess);
              // The access time keeps its own time of day, below the millisecond too.
              access->nanoseconds += s.times->lastAccess.nanoseconds % 1000000;
            }
            if (next.created && FileTime::fromDateTime(*next.created) != s.times->created) notifyCreation(out.notices);
            if (const platform::OpResult r = platform::setFileTimes(op, write, access); !r)
              out.failures.push_back({shown, shown, r.error});
          }
        }
      }
      if (modeSetsAttributes(settings.mode))
        applyAttributes(op, shown, settings.attributes, out.failures, out.notices);
      ++out.done;
      ++i;
      if (hooks.onProgress) hooks.onProgress(out.done, total);
    }
  }

  if (log.isOpen()) {
    if (out.logError.isEmpty() && out.done < blocks.size()) {
      // Blocks were recorded ahead of items a cancel kept untouched: leave exactly the done ones.
      log.close();
      QByteArray whole = head;
      for (qsizetype k = 0; k < out.done; ++k) whole += blocks[k];
      platform::OpResult r = log.openEmpty(logPath);
      if (r) r = log.append(whole);
      if (!r) out.logError = r.error;
    }
    log.close();
  }
  out.logWritten = out.logError.isEmpty();
  return out;
}

std::optional<AttributeRecord> readAttributeRecord(const QString& logPath, QString* error) {
  QFile f(logPath);
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = f.errorString();
    return std::nullopt;
  }
  return parseAttributeRecord(f.readAll(), error);
}

std::optional<AttributeRecord> parseAttributeRecord(const QByteArray& bytes, QString* error) {
  QList<QByteArray> lines;
  {
    qsizetype start = 0;
    for (qsizetype k = 0; k < bytes.size(); ++k) {
      const char c = bytes[k];
      if (c == '\r' || c == '\n') {
        lines << bytes.mid(start, k - start);
        if (c == '\r' && k + 1 < bytes.size() && bytes[k + 1] == '\n') ++k;
        start = k + 1;
      }
    }
    if (start < bytes.size()) lines << bytes.mid(start);
  }
  if (lines.isEmpty()) {
    if (error) *error = QStringLiteral("the undo record is empty");
    return std::nullopt;
  }
  bool ok = false;
  const int mode = lines[0].trimmed().toInt(&ok);
  if (!ok || mode < 0 || mode > 4) {
    if (error) *error = QStringLiteral("the undo record names no attribute change");
    return std::nullopt;
  }
  AttributeRecord rec;
  rec.mode = AttributeMode(mode);
  const int stamps = rec.mode == AttributeMode::Attributes ? 0 : 3;
  const int size = 1 + stamps + (modeSetsAttributes(rec.mode) ? 1 : 0);
  for (qsizetype k = 1; k + size <= lines.size(); k += size) {
    AttributeBlock b;
    b.path = platform::pathFromNative(lines[k]);
    if (!b.path.startsWith(u'/')) {
      rec.error = QStringLiteral("line %1 is not a path").arg(k + 1);
      break;
    }
    bool good = true;
    std::optional<double>* fields[] = {&b.created, &b.lastWrite, &b.lastAccess};
    for (int s = 0; s < stamps; ++s) {
      *fields[s] = parseDateTimeNumber(QString::fromLatin1(lines[k + 1 + s]));
      good = good && fields[s]->has_value();
    }
    if (modeSetsAttributes(rec.mode)) {
      const uint word = lines[k + 1 + stamps].trimmed().toUInt(&ok);
      good = good && ok;
      b.attributes = word;
    }
    if (!good) {
      rec.error = QStringLiteral("the block at line %1 is not whole").arg(k + 1);
      break;
    }
    rec.blocks << b;
  }
  return rec;
}

AttributeUndoOutcome undoAttributeChange(const QString& logPath, const common::RunHooks& hooks) {
  AttributeUndoOutcome out;
  QString error;
  const std::optional<AttributeRecord> rec = readAttributeRecord(logPath, &error);
  if (!rec) {
    out.failures.push_back({logPath, logPath, error});
    return out;
  }
  out.recordRead = true;
  const qsizetype total = rec->blocks.size();
  qsizetype n = 0;
  for (const AttributeBlock& b : rec->blocks) {
    if (hooks.cancelled()) break;
    const QString op = operationPath(b.path);
    const QString shown = platform::displayPath(b.path);
    bool ok = true;
    if (rec->mode != AttributeMode::Attributes) {
      QString why;
      const std::optional<platform::FileTimes> now = platform::readFileTimes(op, &why);
      if (!now) {
        out.failures.push_back({shown, shown, why});
        ok = false;
      } else {
        // A stamp that already holds its logged value is left alone, so its nanoseconds stay.
        const auto wanted = [](const std::optional<double>& logged, const FileTime& current) -> std::optional<FileTime> {
          if (!logged || *logged == 0.0) return std::nullopt;  // zero: it could not be read
          const FileTime t = FileTime::fromDateTime(fromDateTimeNumber(*logged));
          if (sameToTheMillisecond(t, current)) return std::nullopt;
          return t;
        };
        const std::optional<FileTime> write = wanted(b.lastWrite, now->lastWrite);
        const std::optional<FileTime> access = wanted(b.lastAccess, now->lastAccess);
        if (now->createdIsBirthTime && wanted(b.created, now->created)) notifyCreation(out.notices);
        if (const platform::OpResult r = platform::setFileTimes(op, write, access); !r) {
          out.failures.push_back({shown, shown, r.error});
          ok = false;
        }
      }
    }
    if (b.attributes) {
      QList<common::ItemFailure> failures;
      applyAttributes(op, shown, *b.attributes & kSettable, failures, out.notices);
      if (!failures.isEmpty()) {
        out.failures << failures;
        ok = false;
      }
    }
    if (ok) ++out.restored;
    ++n;
    if (hooks.onProgress) hooks.onProgress(n, total);
  }
  if (!rec->error.isEmpty()) out.failures.push_back({logPath, logPath, rec->error});
  return out;
}

QStringList collectRecursive(const QString& folder, bool folders) {
  QString root = folder;
  if (!root.endsWith(u'/')) root += u'/';
  QStringList list;
  if (folders) common::ListFoldersRecursive(root, list);
  else common::FindFilesRecursive(root + QStringLiteral("*"), list);
  return list;
}

}  // namespace vantorim::fileops

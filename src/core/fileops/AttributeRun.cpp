#include "core/fileops/AttributeRun.h"

#include "core/common/FileHelpers.h"
#include "core/common/LogCategories.h"
#include "core/common/OperationLog.h"
#include "core/fileops/AttributeState.h"
#include "core/fileops/DateTimeNumber.h"
#include "core/common/TextFile.h"
#include "core/platform/Attributes.h"
#include "core/platform/FileAccess.h"
#include "core/platform/FileMode.h"
#include "core/platform/LogFile.h"
#include "core/platform/NativePath.h"
#include "core/platform/PathText.h"

#include <QFile>
#include <QTimeZone>

#include <algorithm>
#include <cstdlib>

namespace vantorim::fileops {

namespace {

using platform::FileTime;

constexpr std::uint32_t kSettable =
    platform::AttrReadOnly | platform::AttrHidden | platform::AttrSystem | platform::AttrArchive;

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

constexpr qint64 kDayMs = 86400000;

// The time of day of a row for item 0, in milliseconds (below one day).
qint64 firstClockMs(const TimeRow& row, const QTime& found) {
  const qint64 hour = row.hour.fixed ? row.hour.value : found.hour();
  const qint64 minute = row.minute.fixed ? row.minute.value : found.minute();
  const qint64 second = row.second.fixed ? row.second.value : found.second();
  return ((hour * 60 + minute) * 60 + second) * 1000;
}

// What each further item adds; the hour step counts only when the hour itself is fixed.
qint64 stepMs(const TimeRow& row) {
  const qint64 hours = row.hour.fixed && row.hours.on ? row.hours.value : 0;
  const qint64 minutes = row.minutes.on ? row.minutes.value : 0;
  const qint64 seconds = row.seconds.on ? row.seconds.value : 0;
  return ((hours * 60 + minutes) * 60 + seconds) * 1000;
}

// A wall-clock time as milliseconds of a calendar without time zones.
qint64 wallMs(const QDate& date, qint64 clockMs) {
  return QDateTime(date, QTime(0, 0), Qt::UTC).toMSecsSinceEpoch() + clockMs;
}

qint64 ceilDiv(qint64 a, qint64 b) { return a / b + ((a % b != 0 && (a > 0) == (b > 0)) ? 1 : 0); }

struct Placed {
  QDateTime at;
  bool shifted = false;
};

// The instant of the wall time `last`, the final one of the wall times first,
// first + step, ..., last that a row's steps run through (step 0: first is
// last). Where one of them falls into time the clocks skip, the offset before
// the skip is kept from there on (the steps are taken in real time), so the
// instants never repeat or run backwards, until the clocks are put back. In
// the repeated hour the first occurrence is taken.
Placed place(const QTimeZone& zone, qint64 first, qint64 last, qint64 step) {
  const auto utcAt = [](qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC); };
  if (!zone.isValid()) {
    const QDateTime wall = utcAt(last);
    return {QDateTime(wall.date(), wall.time(), Qt::LocalTime), false};
  }
  const qint64 margin = 2 * kDayMs;
  int before = zone.offsetFromUtc(utcAt(first - margin));
  std::optional<int> kept;
  for (const QTimeZone::OffsetData& t : zone.transitions(utcAt(first - margin), utcAt(last + margin))) {
    const qint64 at = t.atUtc.toMSecsSinceEpoch();
    const int after = t.offsetFromUtc;
    const qint64 wallBefore = at + qint64(before) * 1000;
    const qint64 wallAfter = at + qint64(after) * 1000;
    if (std::min(wallBefore, wallAfter) > last) break;
    if (after > before) {
      // Wall times [wallBefore, wallAfter) do not exist: does the row land there?
      const qint64 k = first >= wallBefore ? 0 : (step > 0 ? ceilDiv(wallBefore - first, step) : -1);
      const qint64 v = k >= 0 ? first + k * step : wallAfter;
      if (v >= wallBefore && v < wallAfter && v <= last) kept = before;
      else kept.reset();
    } else if (after < before) {
      kept.reset();
    }
    before = after;
  }
  if (kept) return {utcAt(last - qint64(*kept) * 1000).toLocalTime(), true};
  // The offsets that name this wall time; the earliest instant wins.
  std::optional<int> best;
  for (const qint64 probe : {last - kDayMs, last, last + kDayMs}) {
    const int o = zone.offsetFromUtc(utcAt(probe));
    if (zone.offsetFromUtc(utcAt(last - qint64(o) * 1000)) == o && (!best || o > *best)) best = o;
  }
  if (!best) return {utcAt(last - qint64(before) * 1000).toLocalTime(), true};
  return {utcAt(last - qint64(*best) * 1000).toLocalTime(), false};
}

// A failed read is logged as zero (and "T -"), which undo leaves alone.
QByteArray stampLines(const std::optional<platform::FileTimes>& t, FileTime platform::FileTimes::*which) {
  if (!t) return "0\r\nT -\r\n";
  const FileTime& f = (*t).*which;
  return formatDateTimeNumber(toDateTimeNumber(f.toDateTime())).toLatin1() + "\r\nT " + QByteArray::number(f.seconds) +
         '.' + QByteArray::number(f.nanoseconds).rightJustified(9, '0') + "\r\n";
}

struct ItemState {
  QString path;
  std::uint32_t attributes = 0;
  std::optional<std::uint32_t> mode;
  std::optional<platform::FileTimes> times;
  QString readError;
};

QByteArray headOf(AttributeMode mode) { return QByteArray::number(int(mode)) + "\r\nV 2\r\n"; }

QByteArray blockOf(AttributeMode mode, const ItemState& s) {
  QByteArray b = common::logLine(s.path);
  if (mode != AttributeMode::Attributes) {
    b += stampLines(s.times, &platform::FileTimes::created);
    b += stampLines(s.times, &platform::FileTimes::lastWrite);
    b += stampLines(s.times, &platform::FileTimes::lastAccess);
  }
  if (modeSetsAttributes(mode)) {
    b += QByteArray::number(s.attributes) + "\r\n";
    b += s.mode ? "M " + QByteArray::number(*s.mode, 8).rightJustified(7, '0') + "\r\n" : QByteArray("M -\r\n");
  }
  return b;
}

constexpr std::uint32_t kOwnerWrite = 0200;

// Applies the attribute bits of `which` group by group, so a bit the file
// system cannot hold does not keep the others from being set. Read-only goes
// last when it is set and first when it is cleared, so the other groups are
// written while the item may be written. Returns the groups not changed.
std::uint32_t applyAttributes(const QString& path, std::uint32_t bits, QStringList& reasons, QStringList& notices,
                              std::uint32_t which = kSettable) {
  QList<std::uint32_t> groups{platform::AttrHidden, platform::AttrSystem | platform::AttrArchive};
  if (bits & platform::AttrReadOnly) groups.append(platform::AttrReadOnly);
  else groups.prepend(platform::AttrReadOnly);
  std::uint32_t failed = 0;
  for (const std::uint32_t group : groups) {
    if ((group & which) == 0) continue;
    const platform::OpResult r = platform::setAttributes(path, bits, group);
    if (r) continue;
    failed |= group;
    if (r.code == platform::ErrorCode::NoDosAttributes) {
      if ((bits & group) == 0) continue;  // nothing to keep: clearing is moot
      const QString notice = QStringLiteral("The file system keeps no system or archive attribute; they were not set.");
      if (!notices.contains(notice)) notices << notice;
    } else {
      reasons << r.error;
    }
  }
  return failed;
}

void notifyCreation(QStringList& notices) {
  const QString notice = platform::creationTimeNotSettableText();
  if (!notices.contains(notice)) notices << notice;
}

qint64 nanosOf(const FileTime& t) { return t.seconds * 1000000000LL + t.nanoseconds; }

// Whether a stamp already holds its logged value: exactly, or to the
// millisecond for a value known only to the millisecond.
bool holds(const LoggedStamp& logged, const FileTime& current) {
  if (logged.exact) return logged.at == current;
  return std::llabs(nanosOf(logged.at) - nanosOf(current)) < 1000000;
}

QString shownTime(const FileTime& t) {
  return t.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz t"));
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
  if (s.mode == AttributeMode::Attributes) return out;
  const QTimeZone zone = QTimeZone::systemTimeZone();
  const auto set = [&](std::optional<QDateTime>& stamp, const Placed& p) {
    stamp = p.at;
    out.shifted = out.shifted || p.shifted;
  };
  // A date kept or fixed, with a time of day of its own (no steps).
  const auto single = [&](const QDate& date, qint64 clockMs) {
    const qint64 wall = wallMs(date, clockMs);
    return place(zone, wall, wall, 0);
  };
  // A row's time on its date: item n is n steps after item 0; the hour may
  // carry into the next days, or (wrap) start again on the same date.
  const auto stepped = [&](const QDate& date, const TimeRow& row, const QTime& foundTime, bool wrap) {
    const qint64 first = firstClockMs(row, foundTime);
    const qint64 step = stepMs(row);
    const qint64 clock = first + qint64(n) * step;
    if (!wrap) return place(zone, wallMs(date, first), wallMs(date, clock), step);
    // The items of one turn of the clock run on from the first of that turn.
    const qint64 turn = clock / kDayMs;
    const qint64 k = turn == 0 ? 0 : ceilDiv(turn * kDayMs - first, step);
    return place(zone, wallMs(date, first + k * step - turn * kDayMs), wallMs(date, clock - turn * kDayMs), step);
  };
  const auto clockOf = [](const QTime& t) { return qint64(t.msecsSinceStartOfDay() / 1000) * 1000; };
  if (s.mode == AttributeMode::Time) {
    set(out.created, stepped(found.created.date(), s.createdTime, found.created.time(), true));
    set(out.lastWrite, stepped(found.lastWrite.date(), s.writeTime, found.lastWrite.time(), true));
    return out;  // last access stays exactly as it was
  }
  const QDate dc = newDate(s.createdDate, found.created.date());
  const QDate dw = newDate(s.writeDate, found.lastWrite.date());
  const QDate da = newDate(s.accessDate, found.lastAccess.date());
  if (!dc.isValid() || !dw.isValid() || !da.isValid()) {
    out.impossible = true;
    return out;
  }
  if (s.mode == AttributeMode::Date) {
    // Each row gets its new date with its found time of day (whole seconds).
    set(out.created, single(dc, clockOf(found.created.time())));
    set(out.lastWrite, single(dw, clockOf(found.lastWrite.time())));
    set(out.lastAccess, single(da, clockOf(found.lastAccess.time())));
    return out;
  }
  set(out.created, stepped(dc, s.createdTime, found.created.time(), false));
  set(out.lastWrite, stepped(dw, s.writeTime, found.lastWrite.time(), false));
  set(out.lastAccess, single(da, found.lastAccess.time().msecsSinceStartOfDay()));
  return out;
}

namespace {

// The state the run means to leave: the fields it sets, as it sets them.
AttributeState plannedAfter(const AttributeSettings& settings, const ItemState& s, const NewStamps& next) {
  AttributeState after;
  if (modeSetsAttributes(settings.mode) && s.mode) {
    const bool readOnly = settings.attributes & platform::AttrReadOnly;
    std::uint32_t mode = *s.mode;
    mode = readOnly ? (mode & ~std::uint32_t(0222)) : (mode | kOwnerWrite);
    after.mode = mode;
    const bool dotName = platform::splitLastComponent(operationPath(s.path)).second.startsWith(u'.');
    const bool hidden = dotName || (settings.attributes & platform::AttrHidden);
    after.hidden = hidden;
    std::uint32_t word = settings.attributes & (platform::AttrSystem | platform::AttrArchive);
    if (hidden) word |= platform::AttrHidden;
    if ((mode & 0222) == 0) word |= platform::AttrReadOnly;
    after.attributes = word;
  }
  if (settings.mode != AttributeMode::Attributes && s.times && !next.impossible) {
    after.lastWrite = next.lastWrite ? FileTime::fromDateTime(*next.lastWrite) : s.times->lastWrite;
    if (settings.mode != AttributeMode::Time) {
      FileTime access = s.times->lastAccess;
      if (next.lastAccess) {
        access = FileTime::fromDateTime(*next.lastAccess);
        access.nanoseconds += s.times->lastAccess.nanoseconds % 1000000;
      }
      after.lastAccess = access;
    }
  }
  return after;
}

// The fields a run of these settings changes.
StateFields changedFields(const AttributeSettings& settings) {
  return {modeSetsAttributes(settings.mode), settings.mode != AttributeMode::Attributes,
          settings.mode != AttributeMode::Attributes && settings.mode != AttributeMode::Time};
}

// Why the undo record at `logPath` cannot take a run; empty when it can. The
// working folder it lies in is made when it does not exist yet.
QString recordRefusal(const QString& logPath) {
  QString refusal = common::logPathRefusal(logPath);
  if (refusal.isEmpty()) {
    // The working folder may not exist yet.
    const qsizetype cut = logPath.lastIndexOf(u'/');
    platform::OpResult w = cut > 0 ? platform::makePath(logPath.left(cut)) : platform::OpResult::success();
    if (w) w = platform::LogFile::checkWritable(logPath);
    if (!w)
      refusal = QStringLiteral("the undo record %1 cannot be written: %2").arg(platform::displayPath(logPath), w.error);
  }
  return refusal;
}

// Sets the times and attributes of one item (`s` as found, `next` its new
// times) at `op`; counts impossible dates and shifted clocks in `out`. The
// reasons of the parts that failed.
QStringList changeItem(const AttributeSettings& settings, const ItemState& s, const NewStamps& next, const QString& op,
                       AttributeRunOutcome& out) {
  QStringList reasons;
  if (settings.mode != AttributeMode::Attributes) {
    if (!s.times) {
      reasons << s.readError;
    } else if (next.impossible) {
      ++out.impossibleDates;
    } else {
      if (next.shifted) ++out.clockShifted;
      std::optional<FileTime> write, access;
      if (next.lastWrite) write = FileTime::fromDateTime(*next.lastWrite);
      if (next.lastAccess) {
        access = FileTime::fromDateTime(*next.lastAccess);
        // The access time keeps its own time of day, below the millisecond too.
        access->nanoseconds += s.times->lastAccess.nanoseconds % 1000000;
      }
      if (next.created && FileTime::fromDateTime(*next.created) != s.times->created) notifyCreation(out.notices);
      if (const platform::OpResult r = platform::setFileTimes(op, write, access); !r) reasons << r.error;
    }
  }
  if (modeSetsAttributes(settings.mode)) applyAttributes(op, settings.attributes, reasons, out.notices);
  return reasons;
}

}  // namespace

AttributeRunOutcome runAttributeChange(const QStringList& items, const AttributeSettings& settings,
                                       const QString& logPath, const common::RunHooks& hooks) {
  AttributeRunOutcome out;
  if (const QString refusal = recordRefusal(logPath); !refusal.isEmpty()) {
    out.logRefused = true;
    out.logError = refusal;
    qCWarning(lcFileops) << "attribute run refused:" << refusal;
    return out;
  }
  if (items.isEmpty()) return out;  // nothing to do: no run in the journal, the record stays

  // The state of every item before the run, what it is to get, and its block
  // of the record.
  const qsizetype total = items.size();
  const StateFields fields = changedFields(settings);
  QList<ItemState> states;
  QList<NewStamps> stamps;
  QList<QByteArray> blocks;
  common::RunExecution exec;
  states.reserve(total);
  stamps.reserve(total);
  blocks.reserve(total);
  exec.steps.reserve(total);
  QStringList folders;
  for (qsizetype k = 0; k < total; ++k) {
    ItemState s;
    s.path = items[k];
    const QString op = operationPath(s.path);
    s.attributes = platform::readAttributes(op);
    if (modeSetsAttributes(settings.mode)) s.mode = platform::readMode(op);
    if (settings.mode != AttributeMode::Attributes) s.times = platform::readFileTimes(op, &s.readError);
    NewStamps next;
    if (settings.mode != AttributeMode::Attributes && s.times)
      next = computeStamps(settings, k,
                           {s.times->created.toDateTime(), s.times->lastWrite.toDateTime(), s.times->lastAccess.toDateTime()});
    common::RunStep step;
    step.kind = common::ChangeKind::Attributes;
    step.from = op;
    step.item = k;
    step.itemFrom = step.itemTo = platform::displayPath(s.path);
    step.before = encodeAttributeState(readAttributeState(op).value_or(AttributeState{}));
    step.after = encodeAttributeState(plannedAfter(settings, s, next));
    exec.steps.append(std::move(step));
    blocks << blockOf(settings.mode, s);
    const QString folder = platform::splitLastComponent(op).first;
    if (folders.size() < 64 && !folders.contains(folder)) folders << folder;
    states << std::move(s);
    stamps << next;
  }

  common::RunRecorder journal;
  if (const platform::OpResult begun = journal.begin(QStringLiteral("attributes"), folders); !begun) {
    out.logRefused = true;
    out.journalFailed = true;
    out.logError = journal.error();
    qCWarning(lcFileops) << "attribute run refused:" << out.logError;
    return out;
  }

  // The previous record is replaced only when the first batch is written.
  platform::LogFile log;
  bool started = false;
  const QByteArray head = headOf(settings.mode);
  exec.recordAhead = [&](qsizetype first, qsizetype end) {
    QByteArray bytes;
    for (qsizetype k = first; k < end; ++k) bytes += blocks[k];
    platform::OpResult r = platform::OpResult::success();
    if (!started) {
      r = log.openEmpty(logPath);
      started = r.ok;
      if (r) r = log.append(head);
    }
    if (r) r = log.append(bytes);
    if (!r)
      qCWarning(lcFileops) << "undo record" << platform::displayPath(logPath) << "write failed:" << r.error;
    return r;
  };
  // Every item touched is done (a part that failed is told as a failure), so
  // the journal holds the state it left.
  exec.act = [&](common::RunStep& step) {
    const ItemState& s = states[step.item];
    const NewStamps& next = stamps[step.item];
    const QString& op = step.from;
    const QStringList reasons = changeItem(settings, s, next, op, out);
    if (!reasons.isEmpty()) {
      out.failures.push_back({step.itemFrom, step.itemTo, reasons.join(QStringLiteral("; "))});
      if (hooks.onFailure) hooks.onFailure(out.failures.back());
    }
    QString why;
    const std::optional<AttributeState> now = readAttributeState(op, fields, &why);
    if (!now) {
      // Gone or unreadable: nothing the journal could turn back.
      if (reasons.isEmpty()) {
        out.failures.push_back({step.itemFrom, step.itemTo, why});
        if (hooks.onFailure) hooks.onFailure(out.failures.back());
      }
      ++out.untouched;
      return platform::OpResult::failure(why);
    }
    step.after = encodeAttributeState(*now);
    return platform::OpResult::success();
  };
  exec.itemCount = total;
  exec.journal = &journal;
  common::RunHooks runHooks = hooks;
  runHooks.onFailure = nullptr;  // told by the action
  const LogArea logArea(lcFileops);
  const common::RunOutcome run = common::executeRun(exec, runHooks);
  out.done = run.done + out.untouched;
  out.cancelled = run.cancelled;
  out.stoppedByLog = run.stoppedByLog;
  out.journalFailed = run.journalFailed;
  out.journalRun = run.journalRun;
  if (run.stoppedByLog) out.logError = run.logError;

  log.close();
  if (started && !out.stoppedByLog && out.done < blocks.size()) {
    // Blocks were recorded ahead of items a cancel kept untouched: leave exactly the done ones.
    QByteArray whole = head;
    for (qsizetype k = 0; k < out.done; ++k) whole += blocks[k];
    QString error;
    if (!common::writeFileAtomic(logPath, whole, &error)) {
      // The record still holds every done item, and items undo finds unchanged.
      qCWarning(lcFileops) << "undo record" << platform::displayPath(logPath) << "could not be trimmed:" << error;
    }
  }
  // A record that stopped the run holds the done items all the same.
  out.logWritten = started;
  if (out.stoppedByLog) {
    if (out.journalFailed)
      out.logError = QStringLiteral("the journal could not be written (%1); the run stopped after %2 items, "
                                    "which can be undone")
                         .arg(out.logError)
                         .arg(out.done);
    else
      out.logError = QStringLiteral("the undo record %1 could not be written (%2); the run stopped after %3 items, "
                                    "which can be undone")
                         .arg(platform::displayPath(logPath), out.logError)
                         .arg(out.done);
  }
  return out;
}

std::optional<AttributeRecord> readAttributeRecord(const QString& logPath, QString* error) {
  QFile f;
  if (!platform::openOwnFileForReading(f, logPath, error)) return std::nullopt;
  return parseAttributeRecord(f.readAll(), error);
}

namespace {

// "T <seconds>.<nanoseconds>" (nine digits) or "T -".
std::optional<LoggedStamp> parseExact(const QByteArray& line) {
  const QByteArray v = line.mid(2).trimmed();
  if (v == "-") return LoggedStamp{};
  const qsizetype dot = v.indexOf('.');
  if (dot <= 0 || v.size() - dot - 1 != 9) return std::nullopt;
  for (qsizetype k = dot + 1; k < v.size(); ++k)
    if (v[k] < '0' || v[k] > '9') return std::nullopt;
  bool ok = false;
  const qint64 seconds = v.left(dot).toLongLong(&ok);
  if (!ok) return std::nullopt;
  return LoggedStamp{true, FileTime{seconds, std::int32_t(v.mid(dot + 1).toLong())}, true};
}

}  // namespace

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
  // A last line without its line break was cut while it was written.
  const bool lastLineCut = !bytes.isEmpty() && bytes.back() != '\n' && bytes.back() != '\r';
  if (lines.isEmpty()) {
    if (error) *error = QStringLiteral("the undo record is empty");
    return std::nullopt;
  }
  bool ok = false;
  const int mode = lines[0].trimmed().toInt(&ok);
  if (!ok || mode < 0 || mode > 4 || (lastLineCut && lines.size() == 1)) {
    if (error) *error = QStringLiteral("the undo record names no attribute change");
    return std::nullopt;
  }
  AttributeRecord rec;
  rec.mode = AttributeMode(mode);
  qsizetype k = 1;
  if (k < lines.size() && lines[k].startsWith("V ")) {
    if (lines[k] != "V 2" || (lastLineCut && k + 1 == lines.size())) {
      if (error) *error = QStringLiteral("the undo record is of an unknown layout");
      return std::nullopt;
    }
    rec.layout = 2;
    ++k;
  }
  qsizetype end = lines.size();
  if (lastLineCut) {
    --end;
    rec.cutLines = 1;
  }
  const bool exact = rec.layout >= 2;
  const int stamps = rec.mode == AttributeMode::Attributes ? 0 : 3;
  const bool attributes = modeSetsAttributes(rec.mode);
  const qsizetype size = 1 + stamps * (exact ? 2 : 1) + (attributes ? (exact ? 2 : 1) : 0);
  for (; k < end; k += size) {
    if (k + size > end) {
      rec.cutLines += end - k;
      break;
    }
    AttributeBlock b;
    b.line = k + 1;
    const QByteArray& pathLine = lines[k];
    if (pathLine.startsWith('/') || pathLine.startsWith("%/")) b.path = common::pathFromLogLine(pathLine);
    if (!b.path.startsWith(u'/')) {
      rec.error = QStringLiteral("line %1 is not a path").arg(k + 1);
      rec.unreadLines = end - k;
      break;
    }
    qsizetype at = k + 1;
    bool aligned = true;
    std::optional<LoggedStamp>* fields[] = {&b.created, &b.lastWrite, &b.lastAccess};
    for (int st = 0; st < stamps && aligned; ++st) {
      const QByteArray& shown = lines[at++];
      if (exact) {
        const QByteArray& t = lines[at++];
        if (!t.startsWith("T ")) {
          aligned = false;
          break;
        }
        // The instant counts; the local number beside it is what was shown.
        *fields[st] = parseExact(t);
        if (!*fields[st]) {
          b.fault = QStringLiteral("line %1 is not an instant").arg(at);
          *fields[st] = LoggedStamp{};
        }
      } else {
        const std::optional<double> number = parseDateTimeNumber(QString::fromLatin1(shown));
        if (!number) {
          b.fault = QStringLiteral("line %1 is no date up to the year 9999").arg(at);
          *fields[st] = LoggedStamp{};
        } else if (*number == 0.0) {
          *fields[st] = LoggedStamp{};  // zero: it could not be read
        } else {
          *fields[st] = LoggedStamp{true, FileTime::fromDateTime(fromDateTimeNumber(*number)), false};
        }
      }
    }
    if (aligned && attributes) {
      const uint word = lines[at++].trimmed().toUInt(&ok);
      if (!ok) b.fault = QStringLiteral("line %1 is not an attribute word").arg(at);
      else b.attributes = word;
      if (exact) {
        const QByteArray& m = lines[at++];
        if (!m.startsWith("M ")) {
          aligned = false;
        } else if (m != "M -") {
          const uint bits = m.mid(2).trimmed().toUInt(&ok, 8);
          if (!ok) b.fault = QStringLiteral("line %1 is not a mode").arg(at);
          else b.mode = bits;
        }
      }
    }
    if (!aligned) {
      rec.error = QStringLiteral("the entry at line %1 is not whole").arg(k + 1);
      rec.unreadLines = end - k;
      break;
    }
    rec.blocks << b;
  }
  if (rec.unreadLines > 0) rec.cutLines = 0;  // counted among the unread lines
  return rec;
}

namespace {

// Puts the attribute word (and the whole mode, when logged) back and checks it.
void restoreAttributes(const QString& op, const AttributeBlock& b, QStringList& reasons, QStringList& notices) {
  const std::uint32_t word = *b.attributes & kSettable;
  std::uint32_t failed = 0;
  if (b.mode) {
    // The mode carries read-only and every permission bit; it goes first when
    // it lets the owner write, so the other attributes can be written.
    const bool modeFirst = *b.mode & kOwnerWrite;
    if (modeFirst) {
      if (const platform::OpResult r = platform::restoreMode(op, *b.mode); !r) reasons << r.error;
    }
    failed = applyAttributes(op, word, reasons, notices, platform::AttrHidden | platform::AttrSystem | platform::AttrArchive);
    if (!modeFirst) {
      if (const platform::OpResult r = platform::restoreMode(op, *b.mode); !r) reasons << r.error;
    }
  } else {
    failed = applyAttributes(op, word, reasons, notices, kSettable);
  }
  if (!reasons.isEmpty()) return;
  // Check what was put back (bits the file system cannot keep aside).
  QString why;
  const std::uint32_t now = platform::readAttributes(op, &why);
  if (!why.isEmpty()) {
    reasons << why;
    return;
  }
  std::uint32_t checked = (platform::AttrHidden | platform::AttrSystem | platform::AttrArchive) & ~failed;
  if (!b.mode) checked |= platform::AttrReadOnly & ~failed;
  if ((now & checked) != (word & checked))
    reasons << QStringLiteral("its attributes are %1, not %2").arg(now & checked).arg(word & checked);
}

}  // namespace

AttributeUndoOutcome undoAttributeChange(const QString& logPath, const common::RunHooks& hooks) {
  AttributeUndoOutcome out;
  QString error;
  const std::optional<AttributeRecord> rec = readAttributeRecord(logPath, &error);
  if (!rec) {
    out.refused = true;
    out.refusal = error;
    qCWarning(lcFileops) << "attribute undo refused:" << platform::displayPath(logPath) << error;
    return out;
  }
  out.cutLines = rec->cutLines;
  out.unreadLines = rec->unreadLines;
  out.recordError = rec->error;
  out.blocks = rec->blocks.size();
  if (rec->blocks.isEmpty()) {
    out.refused = true;
    out.refusal = rec->unreadLines > 0 ? QStringLiteral("the undo record cannot be read: %1").arg(rec->error)
                  : rec->cutLines > 0  ? QStringLiteral("the undo record is cut before its first whole entry")
                                       : QStringLiteral("the undo record holds no entry");
    qCWarning(lcFileops) << "attribute undo refused:" << platform::displayPath(logPath) << out.refusal;
    return out;
  }
  out.recordRead = true;
  const qsizetype total = rec->blocks.size();
  qsizetype n = 0;
  for (const AttributeBlock& b : rec->blocks) {
    if (hooks.cancelled()) {
      out.cancelled = true;
      break;
    }
    const QString op = operationPath(b.path);
    const QString shown = platform::displayPath(b.path);
    QStringList reasons;
    if (!b.fault.isEmpty()) reasons << b.fault;
    if (reasons.isEmpty() && rec->mode != AttributeMode::Attributes) {
      QString why;
      const std::optional<platform::FileTimes> now = platform::readFileTimes(op, &why);
      if (!now) {
        reasons << why;
      } else {
        // A stamp that already holds its logged value is left alone (its nanoseconds stay).
        const auto wanted = [](const std::optional<LoggedStamp>& logged, const FileTime& current) -> std::optional<FileTime> {
          if (!logged || !logged->known || holds(*logged, current)) return std::nullopt;
          return logged->at;
        };
        const std::optional<FileTime> write = wanted(b.lastWrite, now->lastWrite);
        const std::optional<FileTime> access = wanted(b.lastAccess, now->lastAccess);
        if (now->createdIsBirthTime && wanted(b.created, now->created)) notifyCreation(out.notices);
        if (const platform::OpResult r = platform::setFileTimes(op, write, access); !r) {
          reasons << r.error;
        } else if (write || access) {
          // Check: the file system may hold another value (a date beyond its range).
          const std::optional<platform::FileTimes> after = platform::readFileTimes(op, &why);
          if (!after) {
            reasons << why;
          } else {
            if (write && !holds(*b.lastWrite, after->lastWrite))
              reasons << QStringLiteral("its last write time is %1, not %2").arg(shownTime(after->lastWrite), shownTime(*write));
            if (access && !holds(*b.lastAccess, after->lastAccess))
              reasons << QStringLiteral("its last access time is %1, not %2").arg(shownTime(after->lastAccess), shownTime(*access));
          }
        }
      }
    }
    if (b.fault.isEmpty() && b.attributes) restoreAttributes(op, b, reasons, out.notices);
    if (reasons.isEmpty()) {
      ++out.restored;
    } else {
      out.failures.push_back({shown, shown, reasons.join(QStringLiteral("; "))});
      qCWarning(lcFileops) << "attribute undo:" << shown << "not restored:" << out.failures.back().reason;
    }
    ++n;
    if (hooks.onProgress) hooks.onProgress(n, total);
  }
  if (out.cutLines > 0)
    qCInfo(lcFileops) << "attribute undo:" << platform::displayPath(logPath) << "ends in a cut entry of" << out.cutLines
                     << "lines, left out";
  if (out.unreadLines > 0)
    qCWarning(lcFileops) << "attribute undo:" << platform::displayPath(logPath) << ":" << out.recordError << "-"
                        << out.unreadLines << "lines not read";
  return out;
}

QStringList collectRecursive(const QString& folder, bool folders) {
  const QString root = platform::withSlash(folder);
  QStringList list;
  if (folders) common::ListFoldersRecursive(root, list);
  else common::FindFilesRecursive(root + QStringLiteral("*"), list);
  return list;
}

}  // namespace vantorim::fileops

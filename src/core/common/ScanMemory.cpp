/*
 * Keeps the last scan of each folder and kind in the journal's database and compares a new scan
 * with it. A scan's figures are packed into a versioned QDataStream blob (a layout byte, the
 * count, then the key's native bytes, bytes and count of each figure); recordOf turns a stored row
 * back into a record and gives nothing for a blob that does not unpack. Each public call opens its
 * own Journal with the test page limit. compareWithLastScan reads the earlier row, computes
 * deltas, then stores the new scan and prunes by the process-wide limits; signedSizeText formats
 * such deltas for display.
 */
#include "core/common/ScanMemory.h"

#include "core/common/Journal.h"
#include "core/common/LogCategories.h"
#include "core/common/RunRecorder.h"
#include "core/platform/NativePath.h"

#include <QDataStream>
#include <QDir>
#include <QIODevice>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace vantorim::common {

namespace {

// Written first in every blob; unpackFigures refuses any other value, so a blob of another layout
// reads as damaged.
constexpr quint8 kFiguresLayout = 1;

std::atomic_int g_keepDays{ScanMemoryLimits{}.keepDays};
std::atomic_int g_keepScans{ScanMemoryLimits{}.keepScans};

// The folder as the row's key: its cleaned path as bytes.
QByteArray folderKey(const QString& folder) { return platform::nativePath(QDir::cleanPath(folder)); }

platform::OpResult openJournal(Journal& journal, const QString& journalPath) {
  const platform::OpResult opened = journal.open(journalPath.isEmpty() ? Journal::defaultPath() : journalPath);
  // Uses the same test page limit as run journals, so scan writes fail as on a full volume too.
  if (opened && testseam::journalPageLimit() > 0) journal.limitPages(testseam::journalPageLimit());
  return opened;
}

std::optional<ScanRecord> recordOf(const ScanRow& row) {
  std::optional<QList<ScanFigure>> figures = unpackFigures(row.figures);
  if (!figures) return std::nullopt;
  ScanRecord record;
  // The row keeps the time as milliseconds since the epoch.
  record.when = QDateTime::fromMSecsSinceEpoch(row.scanned);
  record.bytes = row.bytes;
  record.files = row.files;
  record.figures = std::move(*figures);
  return record;
}

}  // namespace

void setScanMemoryLimits(ScanMemoryLimits limits) {
  // Negative limits are clamped to 0.
  g_keepDays = std::max(0, limits.keepDays);
  g_keepScans = std::max(0, limits.keepScans);
}

ScanMemoryLimits scanMemoryLimits() { return {g_keepDays.load(), g_keepScans.load()}; }

QByteArray packFigures(const QList<ScanFigure>& figures) {
  QByteArray blob;
  QDataStream out(&blob, QIODevice::WriteOnly);
  // A fixed stream version keeps the encoding the same whatever Qt's default is.
  out.setVersion(QDataStream::Qt_6_0);
  out << kFiguresLayout << quint32(figures.size());
  // The key goes as native bytes, so a name with raw bytes comes back unchanged through
  // pathFromNative.
  for (const ScanFigure& f : figures) out << platform::nativePath(f.key) << f.bytes << f.count;
  return blob;
}

std::optional<QList<ScanFigure>> unpackFigures(const QByteArray& blob) {
  QDataStream in(blob);
  in.setVersion(QDataStream::Qt_6_0);
  quint8 layout = 0;
  quint32 count = 0;
  in >> layout >> count;
  // An empty or too short blob reads past its end and fails here.
  if (in.status() != QDataStream::Ok || layout != kFiguresLayout) return std::nullopt;
  QList<ScanFigure> figures;
  // The reservation is capped so a damaged count cannot force a huge allocation; the loop still
  // stops at the first failed read.
  figures.reserve(qsizetype(std::min<quint32>(count, 100000)));
  for (quint32 i = 0; i < count; ++i) {
    QByteArray key;
    ScanFigure f;
    in >> key >> f.bytes >> f.count;
    // One truncated figure makes the whole blob unreadable; no partial list is returned.
    if (in.status() != QDataStream::Ok) return std::nullopt;
    f.key = platform::pathFromNative(key);
    figures.append(std::move(f));
  }
  return figures;
}

std::optional<ScanRecord> lastScan(ScanKind kind, const QString& folder, QString* error, const QString& journalPath) {
  if (error) error->clear();
  Journal journal;
  if (const platform::OpResult opened = openJournal(journal, journalPath); !opened) {
    if (error) *error = opened.error;
    return std::nullopt;
  }
  bool failed = false;
  // `failed` tells a read error apart from there being no row at all.
  const std::optional<ScanRow> row = journal.lastScan(int(kind), folderKey(folder), &failed);
  if (failed) {
    if (error) *error = QStringLiteral("the last scan cannot be read: %1").arg(journal.error());
    return std::nullopt;
  }
  if (!row) return std::nullopt;
  std::optional<ScanRecord> record = recordOf(*row);
  // With no row, `error` stays empty; only a row that does not unpack is called damaged.
  if (!record && error) *error = QStringLiteral("the last scan is damaged");
  return record;
}

ScanComparison compareWithLastScan(ScanKind kind, const QString& folder, const ScanRecord& now,
                                   const QString& journalPath) {
  ScanComparison result;
  Journal journal;
  if (const platform::OpResult opened = openJournal(journal, journalPath); !opened) {
    result.readFailed = true;
    result.error = opened.error;
    qCWarning(lcCommon) << "scan not compared:" << result.error;
    return result;
  }
  const QByteArray key = folderKey(folder);
  bool failed = false;
  const std::optional<ScanRow> row = journal.lastScan(int(kind), key, &failed);
  std::optional<ScanRecord> earlier = row ? recordOf(*row) : std::nullopt;
  // In both cases earlierFound stays false and there are no deltas, but the new scan is still
  // stored below.
  result.readFailed = failed || (row && !earlier);
  if (failed) result.error = QStringLiteral("the last scan cannot be read: %1").arg(journal.error());
  else if (row && !earlier) result.error = QStringLiteral("the last scan is damaged");

  if (earlier) {
    result.earlierFound = true;
    result.earlier = earlier->when;
    result.bytesDelta = now.bytes - earlier->bytes;
    result.filesDelta = now.files - earlier->files;
    QHash<QString, const ScanFigure*> before;
    // Pointers into earlier->figures, which lives until the end of this block.
    for (const ScanFigure& f : std::as_const(earlier->figures)) before.insert(f.key, &f);
    for (const ScanFigure& f : now.figures) {
      // take removes each matched key, so the keys left in `before` are the gone ones. Example:
      // earlier {a, b}, now {b, c}: b gets a difference, c is new with its whole figures, a is
      // gone.
      const ScanFigure* old = before.take(f.key);
      result.deltas.insert(f.key, old ? ScanDelta{f.bytes - old->bytes, f.count - old->count, false}
                                      : ScanDelta{f.bytes, f.count, true});
    }
    // Walks the earlier list, not the hash, so `gone` keeps the earlier scan's order.
    for (const ScanFigure& f : std::as_const(earlier->figures))
      if (before.contains(f.key)) result.gone.append(f);
  }

  // An invalid time is stored as the current time.
  const ScanRow stored{now.when.isValid() ? now.when.toMSecsSinceEpoch() : QDateTime::currentMSecsSinceEpoch(),
                       now.bytes, now.files, packFigures(now.figures)};
  if (const platform::OpResult written = journal.storeScan(int(kind), key, stored); !written) {
    const QString why = QStringLiteral("this scan cannot be kept for the next comparison: %1").arg(written.error);
    // Appended after any read error so neither reason is lost.
    result.error = result.error.isEmpty() ? why : result.error + QStringLiteral("; ") + why;
    qCWarning(lcCommon) << result.error;
    // Nothing was stored, so nothing is pruned.
    return result;
  }
  result.stored = true;
  const ScanMemoryLimits limits = scanMemoryLimits();
  journal.pruneScans(limits.keepDays, limits.keepScans);
  return result;
}

QString signedSizeText(qint64 bytes, const QLocale& locale, bool asciiMinus) {
  if (bytes == 0) return QStringLiteral("\u00B10 Byte");
  const QString sign = bytes > 0 ? QStringLiteral("+") : asciiMinus ? QStringLiteral("-") : QStringLiteral("\u2212");
  // Below a kByte the bytes themselves: a small change stays visible.
  if (bytes > -1024 && bytes < 1024) return sign + QString::number(bytes < 0 ? -bytes : bytes) + QStringLiteral(" Byte");
  static const char* const units[] = {" kByte", " MByte", " GByte", " TByte"};
  // The absolute value is taken in double, so the most negative qint64 is not negated as an
  // integer. Example: 1536 bytes gives 1.5, shown as "+1.5 kByte".
  double value = std::abs(double(bytes)) / 1024.0;
  int unit = 0;
  // Stops at TByte, so a larger change stays in TByte, e.g. "2048.0 TByte".
  while (value >= 1024.0 && unit < 3) {
    value /= 1024.0;
    ++unit;
  }
  QLocale plain = locale;
  // Without group separators 1023.9 cannot be shown as "1,023.9".
  plain.setNumberOptions(QLocale::OmitGroupSeparator);
  return sign + plain.toString(value, 'f', 1) + QLatin1String(units[unit]);
}

}  // namespace vantorim::common

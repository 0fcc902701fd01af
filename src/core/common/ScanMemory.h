#pragma once
// What grew since last time: the last complete scan of a folder (fill levels,
// file types) is kept in the journal's database, one row per folder and kind,
// and a new scan is compared with it before it takes its place. A folder
// scanned for the first time has no deltas at all (not zeros).

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

namespace vantorim::common {

// Which scan a record belongs to; stored, never renumber.
enum class ScanKind : int {
  FillLevels = 1,  // keys: subfolder names, "/" for the files directly in the folder
  FileTypes = 2,   // keys: extension keys ("" for names without one)
};

// One figure of a scan: a subfolder or a file type.
struct ScanFigure {
  QString key;  // a name may carry raw bytes (NativePath); stored as its bytes
  qint64 bytes = 0;
  qint64 count = 0;
  friend bool operator==(const ScanFigure&, const ScanFigure&) = default;
};

struct ScanRecord {
  QDateTime when;  // invalid: now, when stored
  qint64 bytes = 0;
  qint64 files = 0;
  QList<ScanFigure> figures;
};

// The change of one figure since the earlier scan.
struct ScanDelta {
  qint64 bytes = 0;
  qint64 count = 0;
  bool isNew = false;  // not in the earlier scan (bytes and count are then its whole figures)
  friend bool operator==(const ScanDelta&, const ScanDelta&) = default;
};

struct ScanComparison {
  bool earlierFound = false;  // false: first scan (or the earlier one could not be read): no deltas
  QDateTime earlier;
  qint64 bytesDelta = 0;
  qint64 filesDelta = 0;
  QHash<QString, ScanDelta> deltas;  // per key of the new scan, only when earlierFound
  QList<ScanFigure> gone;            // figures of the earlier scan whose key is no longer there
  bool readFailed = false;           // the journal or the earlier scan could not be read
  bool stored = false;               // the new scan took the earlier one's place
  QString error;                     // why the earlier scan could not be read or the new one kept
};

// How many scans are kept: those of the last `keepDays` days, at most
// `keepScans` of them (the newest).
struct ScanMemoryLimits {
  int keepDays = 365;
  int keepScans = 20000;
};
void setScanMemoryLimits(ScanMemoryLimits limits);
ScanMemoryLimits scanMemoryLimits();

// Reads the last scan of `folder` of that kind, compares `now` with it and
// stores `now` in its place (older scans pruned by the limits). A failure to
// read or store is reported in `error`; the comparison is still returned as
// far as it went. `journalPath` empty: the user's journal.
ScanComparison compareWithLastScan(ScanKind kind, const QString& folder, const ScanRecord& now,
                                   const QString& journalPath = {});

// The last scan only, nothing stored; none when there is none or it cannot be
// read (`error` says why then).
std::optional<ScanRecord> lastScan(ScanKind kind, const QString& folder, QString* error = nullptr,
                                   const QString& journalPath = {});

// The figures' blob as stored, and back (an unreadable blob gives nothing).
QByteArray packFigures(const QList<ScanFigure>& figures);
std::optional<QList<ScanFigure>> unpackFigures(const QByteArray& blob);

// A change of size: "+1.2 GByte", "−300.0 kByte" (one decimal, the units of
// the program's size texts, the locale's decimal separator); below a kByte
// the bytes ("+10 Byte"); "±0 Byte" for none. `asciiMinus`: "-" instead of
// U+2212 (for the command line).
QString signedSizeText(qint64 bytes, const QLocale& locale, bool asciiMinus = false);

}  // namespace vantorim::common

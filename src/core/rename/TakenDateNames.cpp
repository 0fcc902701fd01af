/*
 * Turns the moment each photo was taken into new names and a time order. readTakenDate gathers the
 * capture time, sub-seconds, UTC offset, camera and last-write time of one path. takenTimeOf adds
 * the sub-seconds and the camera's clock shift to that time, or falls back to the file time.
 * timeOrder sorts indexes by these times and puts items without a time last. applyTakenDateRule
 * reads all paths through the given reader, orders them, expands the pattern for each one, adds
 * "_1", "_2", ... until the path is free, and then replaces both lists with the reordered ones;
 * sortByTakenTime uses the same reading and ordering only to reorder paths.
 */
#include "core/rename/TakenDateNames.h"

#include "core/common/Parallel.h"
#include "core/fileinfo/ImgData.h"
#include "core/platform/FileTimes.h"
#include "core/rename/NameText.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <numeric>
#include <vector>

namespace vantorim::rename {

namespace {

constexpr quint16 kModelTag = 0x0110;
constexpr quint16 kTakenTag = 0x9003;
constexpr quint16 kOffsetTag = 0x9011;
constexpr quint16 kSubSecondsTag = 0x9291;

// An ASCII value up to its first NUL, blanks trimmed.
QString asciiValue(const QByteArray& raw) {
  // A value without a NUL is taken whole; bytes are read as Latin-1, so every byte becomes exactly
  // one character.
  const qsizetype nul = raw.indexOf('\0');
  return QString::fromLatin1(nul < 0 ? raw : raw.left(nul)).trimmed();
}

// The number of `count` decimal digits at `at`; -1 when one is not a digit.
int digitsAt(const QString& text, qsizetype at, int count) {
  // A field that runs past the end of the text also gives -1, so short texts are never read out of
  // range; callers treat any negative value as a failed field.
  if (at + count > text.size()) return -1;
  int value = 0;
  for (int k = 0; k < count; ++k) {
    const QChar c = text.at(at + k);
    if (c < u'0' || c > u'9') return -1;
    value = value * 10 + (c.unicode() - u'0');
  }
  return value;
}

// "YYYY:MM:DD HH:MM:SS" (dashes in the date are taken too); invalid for the
// empty "0000:00:00 00:00:00" some cameras write. (Read on several threads:
// no shared pattern objects.)
QDateTime parseExifTime(const QString& text) {
  const auto sep = [&](qsizetype at, std::initializer_list<char16_t> allowed) {
    return at < text.size() && std::find(allowed.begin(), allowed.end(), text.at(at).unicode()) != allowed.end();
  };
  // Separators are checked at fixed positions before any digits are read: "2021:07:04 13:05:09"
  // has ':' at 4 and 7, ' ' at 10 and ':' at 13 and 16. Any other character there, or a text that
  // is too short, gives an invalid time.
  if (!sep(4, {u':', u'-'}) || !sep(7, {u':', u'-'}) || !sep(10, {u' ', u'T'}) || !sep(13, {u':'}) || !sep(16, {u':'}))
    return {};
  // A field that is not all digits gives -1, which makes QDate or QTime invalid; the all-zero text
  // fails here too, because month 0 and day 0 are invalid.
  const QDate date(digitsAt(text, 0, 4), digitsAt(text, 5, 2), digitsAt(text, 8, 2));
  const QTime time(digitsAt(text, 11, 2), digitsAt(text, 14, 2), digitsAt(text, 17, 2));
  if (!date.isValid() || !time.isValid()) return {};
  // Marked UTC only to hold the wall clock without any zone conversion; the real offset, when
  // known, is carried separately.
  return QDateTime(date, time, Qt::UTC);
}

// "+02:00", "-05:30" as seconds east of UTC.
std::optional<int> parseOffset(const QString& text) {
  // Only the exact six-character form is taken; "-05:30" gives -(5*3600 + 30*60) = -19800.
  if (text.size() != 6 || (text[0] != u'+' && text[0] != u'-') || text[3] != u':') return std::nullopt;
  const int hours = digitsAt(text, 1, 2), minutes = digitsAt(text, 4, 2);
  if (hours < 0 || minutes < 0 || hours > 14 || minutes > 59) return std::nullopt;
  const int seconds = hours * 3600 + minutes * 60;
  return text[0] == u'-' ? -seconds : seconds;
}

// The sub-second digits as milliseconds ("5" is 500, "123456" is 123).
int subSecondMs(const QString& digits) {
  // Only the first three digits count, and shorter texts are padded with zeros: "5" becomes "500"
  // and "12" becomes "120"; a text that toInt cannot read gives 0.
  QString d = digits.left(3);
  while (d.size() < 3) d.append(u'0');
  bool ok = false;
  const int ms = d.toInt(&ok);
  return ok ? ms : 0;
}

QString simplifiedLower(const QString& text) { return text.simplified().toLower(); }

// A camera name as a part of a file name: no slashes, no NULs, no blanks at the ends.
QString namePart(QString text) {
  // Replaced in place so the camera text cannot add a folder level or cut the name short.
  for (QChar& c : text)
    if (c == u'/' || c == QChar(0)) c = u'_';
  return text.trimmed();
}

// The width is a minimum, padded with leading zeros; longer values are not cut, so padded(1234, 2)
// is "1234".
QString padded(qint64 value, int digits) { return QStringLiteral("%1").arg(value, digits, 10, QChar(u'0')); }

// The file name (without extension) the pattern gives for one item.
QString expandPattern(const QString& pattern, const QDateTime& time, const TakenReading& reading, qint64 counter) {
  QString out;
  out.reserve(pattern.size() + 16);
  const QDate d = time.date();
  const QTime t = time.time();
  for (qsizetype i = 0; i < pattern.size();) {
    if (pattern[i] == u'{') {
      const qsizetype close = pattern.indexOf(u'}', i + 1);
      // An opening brace without a later closing one, or with an unknown key, falls through and is
      // copied character by character, so "{x}" stays "{x}".
      if (close > i) {
        const QStringView key = QStringView(pattern).mid(i + 1, close - i - 1);
        bool known = true;
        if (key == u"YYYY") out += padded(d.year(), 4);
        else if (key == u"YY") out += padded(d.year() % 100, 2);
        else if (key == u"MM") out += padded(d.month(), 2);
        else if (key == u"DD") out += padded(d.day(), 2);
        else if (key == u"hh") out += padded(t.hour(), 2);
        else if (key == u"mm") out += padded(t.minute(), 2);
        else if (key == u"ss") out += padded(t.second(), 2);
        else if (key == u"sub") out += reading.subSeconds.isEmpty() ? QStringLiteral("00") : reading.subSeconds;
        else if (key == u"make") out += namePart(reading.make);
        else if (key == u"model") out += namePart(reading.model);
        else if (!key.isEmpty() && std::all_of(key.begin(), key.end(), [](QChar c) { return c == u'n'; }))
          out += padded(counter, int(key.size()));
        else known = false;
        if (known) {
          i = close + 1;
          continue;
        }
      }
    }
    // Slashes and NULs in the literal text become '_', so the pattern cannot name another folder.
    out += pattern[i] == u'/' || pattern[i] == QChar(0) ? QChar(u'_') : pattern[i];
    ++i;
  }
  return out;
}

bool patternHasCounter(const QString& pattern) {
  // When this is false, applyTakenDateRule passes 0 instead of the counter; the counter still
  // advances for each named item.
  static const QRegularExpression counter(QStringLiteral("\\{n+\\}"));
  return counter.match(pattern).hasMatch();
}

// Readings of every path, read on the cores.
std::vector<TakenReading> readAll(const QStringList& paths, const TakenReader& reader) {
  std::vector<TakenReading> readings(std::size_t(paths.size()));
  // The reader is called once per path, and each slice writes only its own slots, so the reader
  // may run on several threads at once and must not share unguarded state.
  common::forEachSlice(
      readings.size(),
      [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to; ++k) readings[k] = reader(paths.at(qsizetype(k)));
      },
      64);
  return readings;
}

// The keys of the time order: the wall clock in milliseconds, brought to UTC
// only when every timed item knows its offset (else the clocks are compared as
// they read).
std::vector<qint64> orderKeys(const std::vector<TakenTime>& times) {
  // Items without a valid time do not count against allOffsets, because they sort last whatever
  // their key. For example, 12:00 at +02:00 and 11:30 at +00:00 give UTC keys 10:00 and 11:30; if
  // either offset were missing, the clocks 12:00 and 11:30 would be compared as they read.
  const bool allOffsets = std::all_of(times.begin(), times.end(), [](const TakenTime& t) {
    return !t.time.isValid() || t.hasOffset;
  });
  std::vector<qint64> keys;
  keys.reserve(times.size());
  for (const TakenTime& t : times) {
    qint64 key = t.time.isValid() ? t.time.toMSecsSinceEpoch() : 0;
    if (allOffsets) key -= qint64(t.offsetSeconds) * 1000;
    keys.push_back(key);
  }
  return keys;
}

// The indexes in time order (stable); items without a time last, in their order.
std::vector<qsizetype> timeOrder(const std::vector<TakenTime>& times) {
  const std::vector<qint64> keys = orderKeys(times);
  std::vector<qsizetype> order(times.size());
  std::iota(order.begin(), order.end(), qsizetype(0));
  // Timed items come before untimed ones. Two untimed items compare equal, so stable_sort keeps
  // them in their input order; equal keys keep their order too.
  std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
    const bool ta = times[std::size_t(a)].time.isValid(), tb = times[std::size_t(b)].time.isValid();
    if (ta != tb) return ta;
    return ta && keys[std::size_t(a)] < keys[std::size_t(b)];
  });
  return order;
}

}  // namespace

TakenReading readTakenDate(const QString& path) {
  TakenReading r;
  // A failed read leaves `modified` invalid; the conversion to local time is what takenTimeOf
  // later turns back into a wall clock with an offset.
  if (const auto times = platform::readFileTimes(path)) r.modified = times->lastWrite.toDateTime().toLocalTime();
  fileinfo::TImgData img;
  // Without a readable picture or EXIF block only the file time is returned, so takenTimeOf can
  // still fall back to it.
  if (!img.readFile(path) || !img.exifInfo()) return r;
  const fileinfo::TImageInfo& info = *img.exifInfo();
  r.make = info.cameraMake;
  r.model = info.cameraModel;
  for (const fileinfo::TTagEntry& e : info.tags()) {
    // Only entries whose kind is 0 are looked at; entries of any other kind are ignored, even when
    // their tag numbers match.
    if (e.kind != 0) continue;
    switch (e.tag) {
      case kTakenTag:
        // A later entry with this tag is used only while no valid time has been found yet.
        if (!r.taken.isValid()) r.taken = parseExifTime(asciiValue(e.raw));
        break;
      case kSubSecondsTag: {
        const QString digits = asciiValue(e.raw);
        // A sub-second value with any non-digit is dropped and leaves subSeconds as it was; a
        // later valid entry overwrites an earlier one.
        if (!digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); }))
          r.subSeconds = digits;
        break;
      }
      case kOffsetTag:
        if (const auto offset = parseOffset(asciiValue(e.raw))) {
          r.hasOffset = true;
          r.offsetSeconds = *offset;
        }
        break;
      case kModelTag:
        // The model from the tag list is used only when the reader gave no cameraModel.
        if (r.model.isEmpty()) r.model = asciiValue(e.raw);
        break;
      default: break;
    }
  }
  return r;
}

std::optional<TimeCorrection> parseTimeCorrection(const QString& text) {
  // The camera is the shortest text before '=' or a blank. "Canon EOS 40D=-1:00:00" gives "Canon
  // EOS 40D" and -3600, and "Canon EOS 40D +00:03:12" gives +192. Hours may have up to four digits
  // and have no upper limit.
  static const QRegularExpression form(QStringLiteral("^(.*?)\\s*[=\\s]\\s*([+-]?)(\\d{1,4}):(\\d{1,2}):(\\d{1,2})$"));
  const QRegularExpressionMatch m = form.match(text.trimmed());
  if (!m.hasMatch()) return std::nullopt;
  const QString camera = m.captured(1).simplified();
  const int minutes = m.captured(4).toInt(), seconds = m.captured(5).toInt();
  // Minutes and seconds above 59 are refused, while hours are not.
  if (camera.isEmpty() || minutes > 59 || seconds > 59) return std::nullopt;
  const qint64 shift = m.captured(3).toLongLong() * 3600 + minutes * 60 + seconds;
  return TimeCorrection{camera, m.captured(2) == u"-" ? -shift : shift};
}

QString shiftText(qint64 seconds) {
  // Hours do not wrap: 90061 seconds gives "+25:01:01", and -3600 gives "-01:00:00".
  const qint64 a = seconds < 0 ? -seconds : seconds;
  return QStringLiteral("%1%2:%3:%4")
      .arg(QChar(seconds < 0 ? u'-' : u'+'))
      .arg(a / 3600, 2, 10, QChar(u'0'))
      .arg(a / 60 % 60, 2, 10, QChar(u'0'))
      .arg(a % 60, 2, 10, QChar(u'0'));
}

qint64 correctionFor(const QList<TimeCorrection>& corrections, const QString& make, const QString& model) {
  // Without a model nothing matches, even a correction that names only the make.
  if (corrections.isEmpty() || model.trimmed().isEmpty()) return 0;
  const QString m = simplifiedLower(model), both = simplifiedLower(make + u' ' + model);
  for (const TimeCorrection& c : corrections) {
    const QString camera = simplifiedLower(c.camera);
    // Both sides have their blanks collapsed and are lowered, and the first matching correction in
    // list order wins.
    if (camera == m || camera == both) return c.seconds;
  }
  return 0;
}

bool takenPatternUsable(const QString& pattern) {
  static const QRegularExpression placeholder(QStringLiteral("\\{(YYYY|YY|MM|DD|hh|mm|ss|sub|n+)\\}"));
  return placeholder.match(pattern).hasMatch();
}

TakenTime takenTimeOf(const TakenReading& reading, const QList<TimeCorrection>& corrections) {
  TakenTime t;
  if (reading.taken.isValid()) {
    // The sub-seconds are added before the camera shift; neither is applied to the file-time
    // fallback.
    t.time = reading.taken.addMSecs(subSecondMs(reading.subSeconds))
                 .addSecs(correctionFor(corrections, reading.make, reading.model));
    t.fromTag = true;
    t.hasOffset = reading.hasOffset;
    t.offsetSeconds = reading.offsetSeconds;
  } else if (reading.modified.isValid()) {
    // The local file time keeps its wall clock and gets the UTC label, and its offset is recorded,
    // so it orders like a tag time with an offset: 14:00 at +01:00 stays 14:00 with offset 3600.
    t.time = QDateTime(reading.modified.date(), reading.modified.time(), Qt::UTC);
    t.hasOffset = true;
    t.offsetSeconds = reading.modified.offsetFromUtc();
  }
  return t;
}

TakenOutcome applyTakenDateRule(const TakenParams& params, const Placement& placement, NameLists& lists,
                                const TakenReader& reader) {
  TakenOutcome outcome;
  QString target;
  // Both aborts return before any file is read, and the lists stay unchanged.
  if (const Message m = checkTarget(placement, target); m != Message::None) {
    outcome.message = m;
    return outcome;
  }
  if (!takenPatternUsable(params.pattern)) {
    outcome.message = Message::NoTakenPattern;
    return outcome;
  }
  const qsizetype count = lists.oldPaths.size();
  const std::vector<TakenReading> readings = readAll(lists.oldPaths.toStringList(), reader);
  std::vector<TakenTime> times;
  times.reserve(readings.size());
  for (const TakenReading& r : readings) {
    TakenTime t = takenTimeOf(r, params.corrections);
    // Under TakenFallback::Leave a time that came from the file is cleared, so the item is left
    // alone.
    if (!t.fromTag && params.fallback == TakenFallback::Leave) t = {};
    times.push_back(t);
  }
  const std::vector<qsizetype> order = timeOrder(times);

  NameLists out;
  out.recursionRoot = lists.recursionRoot;
  out.oldPaths.reserve(count);
  out.newPaths.reserve(count);
  outcome.sources.reserve(count);
  outcome.times.reserve(count);
  const auto folderFor = [&](const QString& oldPath) {
    if (placement.mode == TargetMode::Rename) return folderOf(oldPath);
    return target + relativePath(folderOf(oldPath), lists.recursionRoot);
  };
  // Names left alone are taken first, so that no built name lands on one.
  QSet<QString> used;
  // Left-alone names are reserved before any name is built, so a built name that equals one of
  // them gets a suffix instead.
  for (qsizetype k = 0; k < count; ++k)
    if (!times[std::size_t(k)].time.isValid()) used.insert(folderFor(lists.oldPaths.at(k)) + fileNameOf(lists.oldPaths.at(k)));
  const bool counted = patternHasCounter(params.pattern);
  qint64 counter = params.counterStart;
  for (const qsizetype k : order) {
    const QString& oldPath = lists.oldPaths.at(k);
    const TakenTime& t = times[std::size_t(k)];
    out.oldPaths << oldPath;
    if (!t.time.isValid()) {
      out.newPaths << folderFor(oldPath) + fileNameOf(oldPath);
      outcome.sources << NameSource::Left;
      outcome.times << QDateTime();
      continue;
    }
    const NameParts parts = splitPath(oldPath);
    const QString folder = folderFor(oldPath);
    QString base = expandPattern(params.pattern, t.time, readings[std::size_t(k)], counted ? counter : 0);
    // A pattern that expands to blanks only becomes "_", so the base name is never empty.
    if (base.trimmed().isEmpty()) base = QStringLiteral("_");
    // Only named items advance the counter: with counterStart 1, the third timed item in order
    // gets 3 whatever number of items are left alone.
    ++counter;
    QString path = folder + base + parts.extension;
    // Suffixes count up from 1 until the path is free: two items that both give
    // "2021-07-04_130509.jpg" become that name and "2021-07-04_130509_1.jpg". The comparison is
    // exact, so names that differ only in case do not count as a collision here.
    for (int suffix = 1; used.contains(path); ++suffix)
      path = folder + base + u'_' + QString::number(suffix) + parts.extension;
    used.insert(path);
    out.newPaths << path;
    outcome.sources << (t.fromTag ? NameSource::Taken : NameSource::FileTime);
    outcome.times << t.time;
  }
  // Both lists are replaced in time order; recursionRoot was copied over above.
  lists = std::move(out);
  return outcome;
}

void sortByTakenTime(QStringList& paths, const QList<TimeCorrection>& corrections, const TakenReader& reader) {
  const std::vector<TakenReading> readings = readAll(paths, reader);
  std::vector<TakenTime> times;
  times.reserve(readings.size());
  // The fallback setting plays no part here: a picture without the tag always sorts by its file
  // time.
  for (const TakenReading& r : readings) times.push_back(takenTimeOf(r, corrections));
  const std::vector<qsizetype> order = timeOrder(times);
  QStringList sorted;
  sorted.reserve(paths.size());
  for (const qsizetype k : order) sorted << paths.at(k);
  paths = std::move(sorted);
}

const char* nameSourceSourceText(NameSource source) {
  switch (source) {
    case NameSource::Taken: return "date taken";
    case NameSource::FileTime: return "file time (no date taken)";
    case NameSource::Left: return "left alone (no date taken)";
  }
  return "";
}

QString nameSourceText(NameSource source) {
  // The English text serves as the lookup key in the "vantorim::rename" context.
  return QCoreApplication::translate("vantorim::rename", nameSourceSourceText(source));
}

}  // namespace vantorim::rename

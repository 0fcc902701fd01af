/*
 * Helpers for search criteria. They convert between dates and day numbers counted from 1899-12-30,
 * with the time of day as a fraction. They also test whether metadata criteria are empty and split
 * ';'-separated mask and location lists.
 */
#include "core/search/SearchCriteria.h"

#include "core/search/WildcardMask.h"

#include <QSet>

#include <cmath>

namespace vantorim::search {

namespace {
const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;

bool isBlankOrControl(QChar c) { return c.unicode() <= 32; }
}  // namespace

// Example: 1900-01-01 is 2 days after the epoch, so it gives 2.0; dates before the epoch are
// negative.
double dateNumber(const QDate& date) { return double(kEpoch.daysTo(date)); }

// Example: 18:00 gives 0.75.
double timeNumber(const QTime& time) { return time.msecsSinceStartOfDay() / kMsPerDay; }

double dateTimeNumber(const QDateTime& local) {
  // Converted to local time first, so the number describes the local wall clock.
  const QDateTime l = local.toLocalTime();
  return dateNumber(l.date()) + timeNumber(l.time());
}

QDateTime dateTimeFromNumber(double value) {
  // floor keeps the fraction non-negative for negative values: -0.25 gives day -1, which is
  // 1899-12-29, and a fraction of 0.75, which is 18:00. A fraction that rounds up to a full day
  // rolls over to the next date through addMSecs.
  const double day = std::floor(value);
  const QDate date = kEpoch.addDays(qint64(day));
  const int ms = int(std::llround((value - day) * kMsPerDay));
  return QDateTime(date, QTime(0, 0)).addMSecs(ms);
}

namespace {
// Splits on ';', trims blanks and control characters up to U+0020 from each part, and drops empty
// parts and repeats, keeping the first spelling. With foldRepeats, parts whose foldString forms
// are equal count as repeats. Example without folding: "a; a ;;b" gives a and b.
QStringList splitList(const QString& text, bool foldRepeats) {
  QStringList result;
  QSet<QString> seen;
  for (const QString& part : text.split(';')) {
    qsizetype begin = 0, end = part.size();
    while (begin < end && isBlankOrControl(part[begin])) ++begin;
    while (end > begin && isBlankOrControl(part[end - 1])) --end;
    if (begin == end) continue;
    const QString item = part.mid(begin, end - begin);
    QString key = item;
    if (foldRepeats) {
      const std::u32string folded = foldString(item);
      key = QString::fromUcs4(folded.data(), qsizetype(folded.size()));
    }
    if (seen.contains(key)) continue;
    seen.insert(key);
    result << item;
  }
  return result;
}
}  // namespace

bool TMetadataCriteria::isEmpty() const {
  return !TakenFrom.isValid() && !TakenTo.isValid() && Camera.isEmpty() && MinWidth == 0 && MaxWidth == 0 &&
         MinHeight == 0 && MaxHeight == 0 && Keyword.isEmpty() && Caption.isEmpty() && ByLine.isEmpty() &&
         Artist.isEmpty() && Album.isEmpty() && Title.isEmpty() && Genre.isEmpty() && YearFrom == 0 &&
         YearTo == 0 && FontFamily.isEmpty();
}

QStringList splitMaskList(const QString& text) { return splitList(text, true); }
QStringList splitLocationList(const QString& text) { return splitList(text, false); }

}  // namespace vantorim::search

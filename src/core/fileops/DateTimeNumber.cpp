#include "core/fileops/DateTimeNumber.h"

#include <cmath>

namespace vantorim::fileops {

namespace {
const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;
}  // namespace

double toDateTimeNumber(const QDateTime& local) {
  const QDateTime l = local.toLocalTime();
  const double days = double(kEpoch.daysTo(l.date()));
  const double fraction = double(l.time().msecsSinceStartOfDay()) / kMsPerDay;
  // Before the epoch the fraction counts away from zero, as the classic format does.
  return days >= 0 ? days + fraction : days - fraction;
}

QDateTime fromDateTimeNumber(double number) {
  const double days = std::trunc(number);
  const double fraction = std::fabs(number - days);
  qint64 ms = std::llround(fraction * kMsPerDay);
  qint64 wholeDays = qint64(days);
  if (ms >= qint64(kMsPerDay)) {
    ms -= qint64(kMsPerDay);
    wholeDays += number >= 0 ? 1 : -1;
  }
  return QDateTime(kEpoch.addDays(wholeDays), QTime::fromMSecsSinceStartOfDay(int(ms)), Qt::LocalTime);
}

QString formatDateTimeNumber(double number) { return QString::number(number, 'g', 15); }

std::optional<double> parseDateTimeNumber(const QString& text) {
  QString t = text.trimmed();
  t.replace(u',', u'.');
  bool ok = false;
  const double v = t.toDouble(&ok);
  // Up to 31 December 9999: beyond, no calendar date belongs to the number.
  if (!ok || !std::isfinite(v) || std::fabs(v) > 2958466.0) return std::nullopt;
  return v;
}

}  // namespace vantorim::fileops

#pragma once
// Time stamps in the operation log: a local-time date-time number, days since
// 30 December 1899 with the time of day as fraction (38412.5 is noon on
// 1 March 2005). Local time follows the time-zone rules of each date.

#include <QDateTime>
#include <QString>

#include <optional>

namespace vantorim::fileops {

double toDateTimeNumber(const QDateTime& local);
QDateTime fromDateTimeNumber(double number);  // local time, millisecond resolution

// Shortest general form with up to 15 significant digits, "." as separator.
QString formatDateTimeNumber(double number);
// Accepts "." or "," as separator; empty when the text is not a number of
// a date up to the year 9999.
std::optional<double> parseDateTimeNumber(const QString& text);

}  // namespace vantorim::fileops

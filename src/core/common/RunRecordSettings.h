#pragma once
// The settings of the records every run keeps: the operation log's file name
// and how long the journal keeps runs. Plain values with their defaults.

#include <QString>

#include <cstdint>

namespace vantorim::common {

struct RunRecordSettings {
  // File name (without folder) of the operation log in the working directory.
  QString Protokolldatei = QStringLiteral("Protokoll.txt");
  // How long the journal keeps runs (days, runs; 0: no limit of that kind).
  std::int32_t JournalDays = 90;
  std::int32_t JournalRuns = 1000;

  bool operator==(const RunRecordSettings&) const = default;
};

}  // namespace vantorim::common

#pragma once
// The program-wide settings: the working directory, the language and the date
// and time entry orders. Plain values with their defaults; the settings adapter
// (core/app/SettingsAdapter.h) reads and writes them under the stored keys.

#include "core/common/Language.h"

#include <QString>

#include <cstdint>

namespace vantorim::app {

struct GeneralSettings {
  QString Arbeitsverzeichnis;  // default: the working-directory default folder
  std::int32_t Sprache = 0;    // 0 German, 1 English
  bool Sprachwahl = true;
  std::int32_t Datum = 0;  // 0 day/month/year, 1 month/day/year
  std::int32_t Zeit = 0;   // 0 24 hours, 1 12 hours

  // "Sprache" as a language: 1 English, anything else German.
  common::TLanguage language() const { return Sprache == 1 ? common::lgEnglish : common::lgGerman; }
  common::TDateFormat dateFormat() const { return Datum == 1 ? common::dfMMDDYYYY : common::dfDDMMYYYY; }
  common::TTimeFormat timeFormat() const { return Zeit == 1 ? common::tf12Hours : common::tf24Hours; }

  bool operator==(const GeneralSettings&) const = default;
};

}  // namespace vantorim::app

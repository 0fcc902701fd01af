#pragma once
// The languages and date and time entry orders every area words its texts in.

#include <cstdint>

namespace vantorim::common {

// Index of every five-language text table; the program selects German or English only.
enum TLanguage : std::uint8_t { lgDutch = 0, lgEnglish = 1, lgFrench = 2, lgGerman = 3, lgSpanish = 4 };

// Order of day and month in date entry fields.
enum TDateFormat : std::uint8_t { dfDDMMYYYY = 0, dfMMDDYYYY = 1 };

// 12- or 24-hour time entry.
enum TTimeFormat : std::uint8_t { tf12Hours = 0, tf24Hours = 1 };

}  // namespace vantorim::common

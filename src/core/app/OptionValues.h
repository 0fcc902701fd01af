#pragma once
// The values the options dialog edits: checked before anything is applied and
// written to the settings store in one fixed order.

#include "core/app/Settings.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace vantorim::app {

// Why the dialog's values cannot be taken.
enum class OptionProblem {
  None,
  NoWorkingDirectory,
  NoLogFileName,
  LogFileNameWithFolder,  // the log file name holds a '/'
  NoStartValue,
  StartValueTooLarge,     // beyond the 32-bit range
  OutOfRange,             // a number outside its control's range (`field` names it)
};

struct OptionCheck {
  OptionProblem problem = OptionProblem::None;
  QString field;  // the settings value concerned
  bool ok() const { return problem == OptionProblem::None; }
};

// The start value field: decimal digits only, 0 .. 2^31-1.
std::optional<std::int32_t> parseStartValue(const QString& text, OptionProblem* problem = nullptr);

// Checks the values as the dialog would write them.
OptionCheck checkOptionValues(const Settings& s);

// Writes the values 1 to 5 and 8 to 30 in the dialog's order: "Arbeitsverzeichnis",
// "StartverzeichnisLinks", "StartverzeichnisRechts", "Protokolldatei", "Datum",
// "Zeit", "Startwert", "ShowHidden", ..., "HSpacing", "VSpacing", then the
// journal's limits "JournalDays" and "JournalRuns". Stops at the
// first value that cannot be written (false, `error` set).
bool writeOptionValues(SettingsStore& store, const Settings& s, QString* error = nullptr);

// Hands the journal's limits of `s` to the journal (every new run prunes by them).
void applyJournalLimits(const Settings& s);

// A folder as the dialog stores it: with a trailing '/' when not empty.
QString withTrailingSlash(const QString& folder);

}  // namespace vantorim::app

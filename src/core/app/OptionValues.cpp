/*
 * Validates and stores the values of the options dialog. parseStartValue turns the typed start
 * value into a number, and checkOptionValues returns the first problem it finds with the key of
 * the field concerned. Writing goes through the settings adapter as the options-dialog part, and
 * applyJournalLimits hands the two journal limits to the journal.
 */
#include "core/app/OptionValues.h"

#include "core/app/SettingsAdapter.h"
#include "core/common/Journal.h"
#include "core/platform/PathText.h"

#include <limits>

namespace vantorim::app {

std::optional<std::int32_t> parseStartValue(const QString& text, OptionProblem* problem) {
  const auto fail = [problem](OptionProblem p) -> std::optional<std::int32_t> {
    if (problem) *problem = p;
    return std::nullopt;
  };
  if (text.isEmpty()) return fail(OptionProblem::NoStartValue);
  std::int64_t value = 0;
  // Any character outside 0 to 9 fails, so a sign, a space or a separator gives NoStartValue.
  for (QChar c : text) {
    if (c < u'0' || c > u'9') return fail(OptionProblem::NoStartValue);
    value = value * 10 + (c.unicode() - u'0');
    // The overflow test runs after each digit, and int64 still holds 2147483647*10+9. So
    // "2147483648" fails here as too large, while "2147483647" passes.
    if (value > std::numeric_limits<std::int32_t>::max()) return fail(OptionProblem::StartValueTooLarge);
  }
  if (problem) *problem = OptionProblem::None;
  return static_cast<std::int32_t>(value);
}

// The checks run in a fixed order and the first failure wins, so an empty working directory is
// reported even when the log name is also wrong.
OptionCheck checkOptionValues(const Settings& s) {
  if (s.Arbeitsverzeichnis.isEmpty()) return {OptionProblem::NoWorkingDirectory, keys::Arbeitsverzeichnis};
  if (s.Protokolldatei.isEmpty()) return {OptionProblem::NoLogFileName, keys::Protokolldatei};
  if (s.Protokolldatei.contains(u'/')) return {OptionProblem::LogFileNameWithFolder, keys::Protokolldatei};
  const struct {
    const char* name;
    std::int32_t value, lo, hi;
  } ranges[] = {{keys::Datum, s.Datum, 0, 1},           {keys::Zeit, s.Zeit, 0, 1},
                {keys::Startwert, s.Startwert, 0, std::numeric_limits<std::int32_t>::max()},
                {keys::ThumbHintSize, s.ThumbHintSize, 50, 500},
                {keys::HighlightPics, s.HighlightPics, 0, 2}, {keys::BorderType, s.BorderType, 0, 7},
                {keys::Randgroesse, s.Randgroesse, 2, 10},   {keys::StorageType, s.StorageType, 0, 1},
                {keys::ThumbBreite, s.ThumbBreite, 2, 15},   {keys::ThumbHoehe, s.ThumbHoehe, 2, 15},
                {keys::HSpacing, s.HSpacing, 0, 50},         {keys::VSpacing, s.VSpacing, 0, 50},
                {keys::JournalDays, s.JournalDays, 0, 36500}, {keys::JournalRuns, s.JournalRuns, 0, 1000000}};
  // Both bounds are inclusive. For example, ThumbHintSize 50 and 500 pass, while 49 fails with the
  // field "ThumbHintSize".
  for (const auto& r : ranges)
    if (r.value < r.lo || r.value > r.hi) return {OptionProblem::OutOfRange, QString::fromLatin1(r.name)};
  return {};
}

void applyJournalLimits(const Settings& s) { common::setJournalLimits({s.JournalDays, s.JournalRuns}); }

QString withTrailingSlash(const QString& folder) {
  // An empty folder stays empty rather than becoming "/".
  return folder.isEmpty() ? folder : platform::withSlash(folder);
}

bool writeOptionValues(SettingsStore& store, const Settings& s, QString* error) {
  return writeSettings(store, s, SettingsPart::OptionsDialog, error);
}

}  // namespace vantorim::app

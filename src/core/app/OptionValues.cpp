#include "core/app/OptionValues.h"

#include "core/common/Journal.h"
#include "core/platform/PathText.h"

#include <functional>
#include <limits>
#include <vector>

namespace vantorim::app {

std::optional<std::int32_t> parseStartValue(const QString& text, OptionProblem* problem) {
  const auto fail = [problem](OptionProblem p) -> std::optional<std::int32_t> {
    if (problem) *problem = p;
    return std::nullopt;
  };
  if (text.isEmpty()) return fail(OptionProblem::NoStartValue);
  std::int64_t value = 0;
  for (QChar c : text) {
    if (c < u'0' || c > u'9') return fail(OptionProblem::NoStartValue);
    value = value * 10 + (c.unicode() - u'0');
    if (value > std::numeric_limits<std::int32_t>::max()) return fail(OptionProblem::StartValueTooLarge);
  }
  if (problem) *problem = OptionProblem::None;
  return static_cast<std::int32_t>(value);
}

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
  for (const auto& r : ranges)
    if (r.value < r.lo || r.value > r.hi) return {OptionProblem::OutOfRange, QString::fromLatin1(r.name)};
  return {};
}

void applyJournalLimits(const Settings& s) { common::setJournalLimits({s.JournalDays, s.JournalRuns}); }

QString withTrailingSlash(const QString& folder) {
  return folder.isEmpty() ? folder : platform::withSlash(folder);
}

bool writeOptionValues(SettingsStore& store, const Settings& s, QString* error) {
  using Write = std::function<bool()>;
  const auto str = [&store](const char* name, const QString& v) -> Write {
    return [&store, name, v] { return store.writeString(QString::fromLatin1(name), v); };
  };
  const auto num = [&store](const char* name, std::int32_t v) -> Write {
    return [&store, name, v] { return store.writeDword(QString::fromLatin1(name), static_cast<std::uint32_t>(v)); };
  };
  const auto flag = [&store](const char* name, bool v) -> Write {
    return [&store, name, v] { return store.writeBool(QString::fromLatin1(name), v); };
  };
  const std::vector<Write> writes = {
      str(keys::Arbeitsverzeichnis, s.Arbeitsverzeichnis),
      str(keys::StartverzeichnisLinks, s.StartverzeichnisLinks),
      str(keys::StartverzeichnisRechts, s.StartverzeichnisRechts),
      str(keys::Protokolldatei, s.Protokolldatei),
      num(keys::Datum, s.Datum),
      num(keys::Zeit, s.Zeit),
      num(keys::Startwert, s.Startwert),
      flag(keys::ShowHidden, s.ShowHidden),
      flag(keys::ThumbLinks, s.ThumbLinks),
      flag(keys::ThumbRechts, s.ThumbRechts),
      num(keys::ThumbHintSize, s.ThumbHintSize),
      num(keys::ThumbTransparenz, s.ThumbTransparenz),
      flag(keys::BorderJustForPictures, s.BorderJustForPictures),
      flag(keys::HideCaptions, s.HideCaptions),
      flag(keys::ThumbnailDetails, s.ThumbnailDetails),
      flag(keys::DetailedHints, s.DetailedHints),
      flag(keys::ShowSmallIcon, s.ShowSmallIcon),
      flag(keys::ShowXLIcons, s.ShowXLIcons),
      flag(keys::LoadAllThumbsAtOnce, s.LoadAllThumbsAtOnce),
      flag(keys::SaveThumbnails, s.SaveThumbnails),
      num(keys::HighlightPics, s.HighlightPics),
      num(keys::BorderType, s.BorderType),
      num(keys::Randgroesse, s.Randgroesse),
      num(keys::StorageType, s.StorageType),
      num(keys::ThumbBreite, s.ThumbBreite),
      num(keys::ThumbHoehe, s.ThumbHoehe),
      num(keys::HSpacing, s.HSpacing),
      num(keys::VSpacing, s.VSpacing),
      num(keys::JournalDays, s.JournalDays),
      num(keys::JournalRuns, s.JournalRuns),
  };
  for (const Write& w : writes) {
    if (!w()) {
      if (error) *error = store.lastError();
      return false;
    }
  }
  return true;
}

}  // namespace vantorim::app

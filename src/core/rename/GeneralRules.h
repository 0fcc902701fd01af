#pragma once
// The name-building rules of the "Allgemein" layer: counters, base names,
// replacing, inserting, cutting, case, shortening, extensions, dates and times.

#include "core/rename/Gathering.h"
#include "core/rename/RenameMessages.h"
#include "core/rename/TakenDateNames.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vantorim::rename {

enum class GeneralMode {
  NumberIndex = 0,
  CharacterIndex = 1,
  CompleteName = 2,
  Replace = 3,
  Insert = 4,
  Cut = 5,
  Case = 6,
  Shorten = 7,
  Extension = 8,
  DateTime = 9,
  External = 10,
  TakenDate = 11,
};
constexpr int kGeneralModeCount = 12;

enum class DateFormat { DDMMYYYY, MMDDYYYY };

// Options of the rules. The values are in the order of the panel's radio
// items; optionNames() below gives the names the command line and its help use.
enum class ExtensionCase { Keep, Upper, Lower };             // modes 0-2: a-z only
enum class IndexPlace { End, Start };
enum class CompleteVariant { BaseName, Number };             // mode 2
enum class Side { FromStart, FromEnd };                      // modes 4, 5, 7
enum class CaseKind { Capitalize, WordBeginnings, Upper, Lower, Invert };
enum class CasePart { Name, Extension, Both };
enum class ShortenKind { By, To, EightDotThree };
enum class ShortenPart { Name, NameAndExtension };           // "shorten to" only
enum class DateSource { Created, Own };
enum class DatePlacement { Before, Behind };
enum class DateArrangement { Date, DateTime, Time, TimeDate };
enum class DateOrder { DayMonthYear, MonthDayYear, YearMonthDay };

// One name of an option value, for the command line and its help.
template <typename E>
struct OptionName {
  const char* name;
  E value;
};

template <typename E> struct OptionNames;
#define VANTORIM_OPTION_NAMES(E, ...) \
  template <> struct OptionNames<E> { static constexpr OptionName<E> list[] = {__VA_ARGS__}; };
VANTORIM_OPTION_NAMES(GeneralMode, {"number", GeneralMode::NumberIndex}, {"letters", GeneralMode::CharacterIndex},
                      {"complete", GeneralMode::CompleteName}, {"replace", GeneralMode::Replace},
                      {"insert", GeneralMode::Insert}, {"cut", GeneralMode::Cut}, {"case", GeneralMode::Case},
                      {"shorten", GeneralMode::Shorten}, {"extension", GeneralMode::Extension},
                      {"date", GeneralMode::DateTime}, {"taken", GeneralMode::TakenDate})
VANTORIM_OPTION_NAMES(ExtensionCase, {"keep", ExtensionCase::Keep}, {"upper", ExtensionCase::Upper},
                      {"lower", ExtensionCase::Lower})
VANTORIM_OPTION_NAMES(IndexPlace, {"end", IndexPlace::End}, {"start", IndexPlace::Start})
VANTORIM_OPTION_NAMES(CompleteVariant, {"base", CompleteVariant::BaseName}, {"number", CompleteVariant::Number})
VANTORIM_OPTION_NAMES(CaseKind, {"capitalize", CaseKind::Capitalize}, {"words", CaseKind::WordBeginnings},
                      {"upper", CaseKind::Upper}, {"lower", CaseKind::Lower}, {"invert", CaseKind::Invert})
VANTORIM_OPTION_NAMES(CasePart, {"name", CasePart::Name}, {"ext", CasePart::Extension}, {"both", CasePart::Both})
VANTORIM_OPTION_NAMES(ShortenKind, {"by", ShortenKind::By}, {"to", ShortenKind::To},
                      {"8.3", ShortenKind::EightDotThree})
VANTORIM_OPTION_NAMES(ShortenPart, {"name", ShortenPart::Name}, {"name+ext", ShortenPart::NameAndExtension})
VANTORIM_OPTION_NAMES(DateSource, {"created", DateSource::Created}, {"own", DateSource::Own})
VANTORIM_OPTION_NAMES(DatePlacement, {"before", DatePlacement::Before}, {"behind", DatePlacement::Behind})
VANTORIM_OPTION_NAMES(DateArrangement, {"date", DateArrangement::Date}, {"date+time", DateArrangement::DateTime},
                      {"time", DateArrangement::Time}, {"time+date", DateArrangement::TimeDate})
VANTORIM_OPTION_NAMES(DateOrder, {"dmy", DateOrder::DayMonthYear}, {"mdy", DateOrder::MonthDayYear},
                      {"ymd", DateOrder::YearMonthDay})
VANTORIM_OPTION_NAMES(TakenFallback, {"file-time", TakenFallback::FileTime}, {"leave", TakenFallback::Leave})
VANTORIM_OPTION_NAMES(TargetMode, {"rename", TargetMode::Rename}, {"move", TargetMode::Move},
                      {"copy", TargetMode::Copy})
#undef VANTORIM_OPTION_NAMES

// The value of a name (or of its number); empty when the name is unknown.
template <typename E>
std::optional<E> optionFromName(const QString& text) {
  for (const OptionName<E>& o : OptionNames<E>::list)
    if (text == QLatin1String(o.name) || text == QString::number(static_cast<int>(o.value))) return o.value;
  return std::nullopt;
}

// The names joined by ", " for help texts and messages.
template <typename E>
QString optionNames() {
  QStringList names;
  for (const OptionName<E>& o : OptionNames<E>::list) names << QLatin1String(o.name);
  return names.join(QStringLiteral(", "));
}

// The value of a panel's radio item index.
template <typename E>
E optionFromIndex(int index) { return static_cast<E>(index); }


// The values of the option pages; defaults are those of a new panel.
struct GeneralParams {
  GeneralMode mode = GeneralMode::NumberIndex;
  bool logicalSorting = false;  // modes 0 and 1
  bool takenOrder = false;      // modes 0 and 1: in the order the photos were taken (taken.corrections apply)

  // Counters and base name (modes 0 to 2)
  QString baseName;
  int digits = 1;                 // 1..9
  QString startValue = "0";       // decimal text, read as a 32-bit integer
  int step = 1;                   // 1..1000
  QString startLetters = "a";
  ExtensionCase extensionCase = ExtensionCase::Keep;
  IndexPlace indexPlace = IndexPlace::End;
  CompleteVariant completeVariant = CompleteVariant::BaseName;

  // Mode 3
  QString searchText;
  QString replacement;

  // Mode 4
  QString insertText;
  int insertPosition = 0;         // 0..255
  Side insertSide = Side::FromStart;

  // Mode 5
  int cutCount = 0;               // 0..255
  int cutPosition = 0;            // 0..255
  Side cutSide = Side::FromStart;

  // Mode 6
  CaseKind caseKind = CaseKind::Capitalize;
  CasePart caseTarget = CasePart::Name;

  // Mode 7
  int shortenCount = 0;           // 0..255
  Side shortenSide = Side::FromStart;
  ShortenKind shortenKind = ShortenKind::By;
  ShortenPart shortenTarget = ShortenPart::Name;

  // Mode 8
  QString oldExtension;           // "*.txt"
  QString newExtension;           // "*.txt"
  bool changeAllExtensions = false;

  // Mode 9
  DateSource dateSource = DateSource::Created;
  QString ownDate;                // "dd/mm/yyyy" or "mm/dd/yyyy" by dateFormat
  QString ownTime;                // taken as it stands
  DateFormat dateFormat = DateFormat::DDMMYYYY;
  DatePlacement datePlacement = DatePlacement::Before;
  DateArrangement dateArrangement = DateArrangement::Date;
  DateOrder dateOrder = DateOrder::DayMonthYear;

  // Mode 11 (names from the time a photo was taken)
  TakenParams taken;
};

// State the rules keep between runs of one panel.
struct RuleState {
  std::int64_t lastNumber = 0;    // of mode 0, offered + 1 by the continue button
};

// The creation time of a file in local time; no value when it cannot be read.
using CreationTimeReader = std::function<std::optional<QDateTime>(const QString& path)>;
CreationTimeReader defaultCreationTimeReader();

struct RuleOutcome {
  Message message = Message::None;  // an abort unless None or NoSearchText
  QString messageArg;
  bool aborted() const { return isAbort(message); }
};

// Rewrites lists.newPaths by the rule of `params.mode` (after the destination
// check). Modes 0 and 1 with logical sorting also reorder lists.oldPaths.
RuleOutcome applyGeneralRule(const GeneralParams& params, const Placement& placement,
                             NameLists& lists, RuleState& state,
                             const CreationTimeReader& creationTime = defaultCreationTimeReader());

// Which letters a change of case touches: those of Latin-1 (file names: ä
// becomes Ä, ß and ÿ stay) or a-z and A-Z only (folder names).
enum class CaseLetters { Latin1, Ascii };

// The one case rule, for the general layer and the folder rename. Words begin
// after spaces. An extension (with its dot) is capitalized on the character
// after the dot, by Capitalize and WordBeginnings alike.
QString changeCase(const QString& text, CaseKind kind, CaseLetters letters = CaseLetters::Latin1,
                   bool isExtension = false);

// Logical sorting of full paths by the first number of their names (not
// stable); see logicalKey() for the keys.
void logicalSort(QStringList& paths);

// Advances a counter of letters: the last character steps by code, "z" and
// above carry to the left ("az" -> "ba", "Z" -> "["); a carry past the first
// character is dropped, so the string keeps its length.
QString advanceLetters(const QString& letters);

}  // namespace vantorim::rename

/*
 * Applies one general rename rule to the new paths of NameLists, in place. applyGeneralRule checks
 * the destination with checkTarget, then hands a RuleRun to the method for the mode. Each method
 * reads the current new path of entry i, builds a new file name and stores it through place, which
 * keeps the folder for a rename or points into the target for a move or copy. The counter modes
 * may first reorder both lists, and they build number names on every core. Each result carries a
 * message when the rule cannot run.
 */
#include "core/rename/GeneralRules.h"
#include "core/common/Parallel.h"

#include "core/platform/FileTimes.h"
#include "core/rename/NameText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

namespace vantorim::rename {

namespace {

// Middle-pivot quicksort of the keys that swaps the paths alongside, so entry k of paths keeps key
// k. It is not stable, so paths with equal keys may change order. Both lists need the same length,
// and l <= r.
void sortRange(std::vector<std::uint64_t>& keys, QStringList& paths, qsizetype l, qsizetype r) {
  qsizetype i = l;
  qsizetype j = r;
  const std::uint64_t pivot = keys[static_cast<size_t>((l + r) / 2)];
  do {
    while (keys[static_cast<size_t>(i)] < pivot) ++i;
    while (keys[static_cast<size_t>(j)] > pivot) --j;
    if (i <= j) {
      std::swap(keys[static_cast<size_t>(i)], keys[static_cast<size_t>(j)]);
      paths.swapItemsAt(i, j);
      ++i;
      --j;
    }
  } while (i <= j);
  if (l < j) sortRange(keys, paths, l, j);
  if (i < r) sortRange(keys, paths, i, r);
}

// A counter in decimal with zeros put in front up to `digits` characters (in
// front of a minus sign too, as the counter always did).
struct PaddedNumber {
  // zeros is computed from length, which is initialised first because it is declared first. 42
  // with 5 digits prints "00042", -5 with 3 prints "0-5", and 123456 with 3 stays "123456":
  // nothing is cut.
  PaddedNumber(std::int64_t number, int digits)
      : length(static_cast<qsizetype>(std::to_chars(text, text + sizeof text, number).ptr - text)),
        zeros(std::max<qsizetype>(0, digits - length)) {}
  qsizetype size() const { return zeros + length; }
  void appendTo(QString& out) const {
    for (qsizetype k = 0; k < zeros; ++k) out.append(u'0');
    out.append(QLatin1String(text, length));
  }
  char text[24];
  qsizetype length;
  qsizetype zeros;
};

// Parses a 32-bit decimal integer the way the start value field is read.
std::optional<std::int32_t> parseInt32(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok, 10);
  // The text may carry no blanks around it, so " 5" is rejected; values beyond 32 bits make toInt
  // fail.
  if (!ok || text.trimmed() != text) return std::nullopt;
  return value;
}

char32_t upperOf(char32_t c, CaseLetters letters) {
  if (letters == CaseLetters::Latin1) return upperLatin1(c);
  return c >= U'a' && c <= U'z' ? c - 32 : c;
}

char32_t lowerOf(char32_t c, CaseLetters letters) {
  if (letters == CaseLetters::Latin1) return lowerLatin1(c);
  return c >= U'A' && c <= U'Z' ? c + 32 : c;
}

bool isLowerOf(char32_t c, CaseLetters letters) {
  return letters == CaseLetters::Latin1 ? isLowerLatin1(c) : c >= U'a' && c <= U'z';
}

bool isUpperOf(char32_t c, CaseLetters letters) {
  return letters == CaseLetters::Latin1 ? isUpperLatin1(c) : c >= U'A' && c <= U'Z';
}

}  // namespace

QString changeCase(const QString& part, CaseKind kind, CaseLetters letters, bool isExtension) {
  if (part.isEmpty()) return part;
  CodePoints t = toCodePoints(part);
  const auto upperAt = [&](size_t at) {
    if (at < t.size()) t[at] = upperOf(t[at], letters);
  };
  switch (kind) {
    case CaseKind::Capitalize:
      // For an extension the character at index 1 is raised, stepping over the dot: ".txt" becomes
      // ".Txt".
      upperAt(isExtension ? 1 : 0);
      break;
    case CaseKind::WordBeginnings:
      if (isExtension) {
        upperAt(1);
      } else {
        for (size_t i = 0; i < t.size(); ++i)
          if (t[i] != U' ' && (i == 0 || t[i - 1] == U' ')) upperAt(i);
      }
      break;
    case CaseKind::Upper:
      for (char32_t& c : t) c = upperOf(c, letters);
      break;
    case CaseKind::Lower:
      for (char32_t& c : t) c = lowerOf(c, letters);
      break;
    case CaseKind::Invert:
      for (char32_t& c : t) {
        if (isLowerOf(c, letters)) c = upperOf(c, letters);
        else if (isUpperOf(c, letters)) c = lowerOf(c, letters);
      }
      break;
  }
  return fromCodePoints(t);
}

namespace {

CodePoints removeFromSide(const CodePoints& n, qsizetype r, bool fromEnd) {
  const auto len = static_cast<qsizetype>(n.size());
  // Removing nothing keeps the name, and removing all of it or more gives an empty one; "abcdef"
  // less 2 from the end is "abcd".
  if (r <= 0) return n;
  if (r >= len) return {};
  return fromEnd ? n.substr(0, static_cast<size_t>(len - r)) : n.substr(static_cast<size_t>(r));
}

// Removes the characters [lo, hi) (0-based, clamped to the name).
CodePoints cutRange(const CodePoints& n, qsizetype lo, qsizetype hi) {
  const auto len = static_cast<qsizetype>(n.size());
  lo = std::clamp<qsizetype>(lo, 0, len);
  // hi is clamped to at least lo, so a reversed range cuts nothing; "abcdef" with [2, 4) gives
  // "abef".
  hi = std::clamp<qsizetype>(hi, lo, len);
  return n.substr(0, static_cast<size_t>(lo)) + n.substr(static_cast<size_t>(hi));
}

QString twoDigits(int v) { return QString::number(v).rightJustified(2, u'0'); }

// Characters `from` (1-based) to `from + count - 1` of `text`, as far as they exist.
QString chars(const QString& text, int from, int count) {
  const CodePoints t = toCodePoints(text);
  // The size_t cast turns a from below 1 into a huge value, so it yields empty text just like a
  // start past the end; substr stops at the end of the text.
  if (static_cast<size_t>(from - 1) >= t.size()) return {};
  return fromCodePoints(t.substr(static_cast<size_t>(from - 1), static_cast<size_t>(count)));
}

// Holds references to the parameters and the lists, so it must not outlive them; each rule method
// rewrites newPaths entry by entry.
class RuleRun {
public:
  RuleRun(const GeneralParams& p, NameLists& lists, QString target, TargetMode mode)
      : m_p(p), m_lists(lists), m_target(std::move(target)), m_mode(mode) {}

  // The new full path for file name `x` of entry `i`.
  QString place(qsizetype i, const QString& x, bool directIntoTarget) const {
    if (m_mode == TargetMode::Rename) {
      const QString& folder = m_lists.newPaths.folder(i);
      QString out;
      out.reserve(folder.size() + x.size());
      out.append(folder);
      out.append(x);
      return out;
    }
    if (directIntoTarget) return m_target + x;
    // The old file's folder, taken relative to the recursion root, goes between the target and the
    // name, so recursively gathered files keep their subfolders; a folder outside the root adds
    // nothing.
    return m_target + relativePath(folderOf(m_lists.oldPaths.at(i)), m_lists.recursionRoot) + x;
  }

  RuleOutcome counters(RuleState& state);
  RuleOutcome replace();
  RuleOutcome insert();
  RuleOutcome cut();
  RuleOutcome caseChange();
  RuleOutcome shorten();
  RuleOutcome extension();
  RuleOutcome dateTime(const CreationTimeReader& reader);

private:
  const GeneralParams& m_p;
  NameLists& m_lists;
  QString m_target;
  TargetMode m_mode;
};

RuleOutcome RuleRun::counters(RuleState& state) {
  const auto mode = m_p.mode;
  const bool numberVariant = mode == GeneralMode::CompleteName && m_p.completeVariant == CompleteVariant::Number;
  // Only the index modes reorder, by logical order of names or else by taken time. Both lists
  // restart from the sorted old paths, so earlier new names are dropped.
  if (m_p.logicalSorting && (mode == GeneralMode::NumberIndex || mode == GeneralMode::CharacterIndex)) {
    QStringList sorted = m_lists.oldPaths.toStringList();
    logicalSort(sorted);
    m_lists.oldPaths = sorted;
    m_lists.newPaths = m_lists.oldPaths;
  } else if (m_p.takenOrder && (mode == GeneralMode::NumberIndex || mode == GeneralMode::CharacterIndex)) {
    QStringList sorted = m_lists.oldPaths.toStringList();
    sortByTakenTime(sorted, m_p.taken.corrections);
    m_lists.oldPaths = sorted;
    m_lists.newPaths = m_lists.oldPaths;
  }
  const int digits = std::clamp(m_p.digits, 1, 9);
  const int step = std::clamp(m_p.step, 1, 1000);
  std::int64_t start = 0;
  if (mode == GeneralMode::NumberIndex || numberVariant) {
    const auto parsed = parseInt32(m_p.startValue);
    // The start value is read only for number names; unreadable text ends the rule, with that text
    // as the message argument.
    if (!parsed) return {Message::InvalidInteger, m_p.startValue};
    start = *parsed;
  }
  const auto count = m_lists.oldPaths.size();
  double capacity = 0;
  if (mode == GeneralMode::NumberIndex) {
    // Capacity is how many names fit: 3 digits, start 1 and step 5 give trunc(999 / 5) = 199, so
    // 200 files yield TooFewDigits.
    const double c = std::round(std::pow(10.0, digits) - static_cast<double>(start));
    capacity = std::trunc(c / step);
  } else if (mode == GeneralMode::CharacterIndex) {
    double product = 1;
    // Each start letter counts by its place in the alphabet: "ab" with 2 digits gives 676 − 1·2 =
    // 674.
    for (char32_t c : toCodePoints(lowerAscii(m_p.startLetters))) product *= static_cast<double>(c) - 96.0;
    capacity = std::round(std::pow(26.0, digits) - product);
  } else if (numberVariant) {
    capacity = std::round(std::pow(10.0, digits) - static_cast<double>(start));
  }
  // A complete name needs a main name; only its number variant is checked against the capacity.
  if (mode == GeneralMode::CompleteName && m_p.baseName.isEmpty()) return {Message::NoMainName, {}};
  if (mode != GeneralMode::CompleteName || numberVariant) {
    if (capacity < static_cast<double>(count)) return {Message::TooFewDigits, {}};
  }

  QString letters;
  if (mode == GeneralMode::CharacterIndex)
    letters = characterCount(m_p.startLetters) == digits ? m_p.startLetters : QString(digits, u'a');
  const bool atStart = m_p.indexPlace == IndexPlace::Start;
  // Each new name is written behind `out`: the pieces of the name and the
  // extension, with no string per piece.
  const auto appendName = [&](QString& out, qsizetype i, QStringView file, const QString& letters) {
    const qsizetype dot = file.lastIndexOf(u'.');
    const QStringView name = dot < 0 ? file : file.left(dot);
    const QStringView ext = dot < 0 ? QStringView() : file.mid(dot);
    // Index numbers step from start, while the number variant counts by one. With base "img",
    // start 10, step 2 and 3 digits, entry 2 gets "img014" before its extension, or "014img" when
    // the index goes first.
    const PaddedNumber number(
        mode == GeneralMode::NumberIndex ? static_cast<std::int64_t>(i) * step + start : static_cast<std::int64_t>(i) + start,
        digits);
    if (mode == GeneralMode::NumberIndex) {
      if (!atStart) out.append(m_p.baseName);
      number.appendTo(out);
      if (atStart) out.append(m_p.baseName);
    } else if (mode == GeneralMode::CharacterIndex) {
      if (atStart) out.append(letters).append(m_p.baseName);
      else out.append(m_p.baseName).append(letters);
    } else if (numberVariant) {
      // The number variant puts the number before the old name without its extension; other
      // complete names put the main name there.
      number.appendTo(out);
      out.append(name);
    } else {
      out.append(m_p.baseName).append(name);
    }
    const qsizetype extAt = out.size();
    out.append(ext);
    // Only ASCII letters from the dot onward change; the part before the extension stays as built.
    if (m_p.extensionCase != ExtensionCase::Keep) {
      const bool upper = m_p.extensionCase == ExtensionCase::Upper;
      for (qsizetype k = extAt; k < out.size(); ++k) {
        const char16_t c = out.at(k).unicode();
        if (upper && c >= u'a' && c <= u'z') out[k] = QChar(c - 32);
        else if (!upper && c >= u'A' && c <= u'Z') out[k] = QChar(c + 32);
      }
    }
  };
  // A rename keeps each file in its folder: only its name is stored anew. A
  // move or a copy puts every file straight into the target.
  const auto store = [&](qsizetype i, QStringView name) {
    if (m_mode == TargetMode::Rename) {
      m_lists.newPaths.setName(i, name);
    } else {
      QString path = m_target;
      path.append(name);
      m_lists.newPaths.set(i, path);
    }
  };
  // Letters follow one another; numbers come from the position alone, so the
  // names are made in slices on every core (each slice's names in one string)
  // and then stored in order.
  const common::PathList& paths = m_lists.newPaths;
  if (mode == GeneralMode::CharacterIndex) {
    QString x;
    for (qsizetype i = 0; i < count; ++i) {
      x.clear();
      appendName(x, i, paths.name(i), letters);
      store(i, x);
      letters = advanceLetters(letters);
    }
  } else {
    constexpr std::size_t kSlices = 64;
    const std::size_t total = std::size_t(count);
    std::vector<QString> text(kSlices);
    std::vector<std::vector<qsizetype>> ends(kSlices);
    common::forEachSlice(kSlices, [&](std::size_t from, std::size_t to) {
      for (std::size_t s = from; s < to; ++s) {
        // Slice s covers [total·s/64, total·(s+1)/64). The bounds rise from 0 to total, so each
        // index lands in exactly one slice; with 10 names most slices are empty.
        const std::size_t first = total * s / kSlices, last = total * (s + 1) / kSlices;
        ends[s].reserve(last - first);
        for (std::size_t i = first; i < last; ++i) {
          appendName(text[s], qsizetype(i), paths.name(qsizetype(i)), letters);
          ends[s].push_back(text[s].size());
        }
      }
    }, 1);
    qsizetype i = 0;
    // Slices are contiguous and ascending, so the running i equals each name's index. Each slice's
    // text and ends are freed as soon as they are stored.
    for (std::size_t s = 0; s < kSlices; ++s) {
      qsizetype at = 0;
      for (const qsizetype end : ends[s]) {
        store(i++, QStringView(text[s]).mid(at, end - at));
        at = end;
      }
      QString().swap(text[s]);
      std::vector<qsizetype>().swap(ends[s]);
    }
  }
  // Only NumberIndex leaves count + start − 1 in state: 5 names from 1 give 5.
  if (mode == GeneralMode::NumberIndex) state.lastNumber = static_cast<std::int64_t>(count) + start - 1;
  return {};
}

RuleOutcome RuleRun::replace() {
  // An empty search text ends the rule before any name changes.
  if (m_p.searchText.isEmpty()) return {Message::NoSearchText, {}};
  for (qsizetype i = 0; i < m_lists.newPaths.size(); ++i) {
    const QString name = fileNameOf(m_lists.newPaths.at(i));
    m_lists.newPaths.set(i, place(i, replaceAll(name, m_p.searchText, m_p.replacement), false));
  }
  return {};
}

RuleOutcome RuleRun::insert() {
  const CodePoints text = toCodePoints(m_p.insertText);
  const auto p = static_cast<size_t>(std::max(0, m_p.insertPosition));
  for (qsizetype i = 0; i < m_lists.newPaths.size(); ++i) {
    const NameParts parts = splitPath(m_lists.newPaths.at(i));
    const CodePoints n = toCodePoints(parts.name);
    if (n.size() < p) continue;  // too short: the entry keeps its path
    // p counts code points, and FromEnd counts from the end of the name without its extension. For
    // "photo" with "_x" at 2, FromStart gives "ph_xoto" and FromEnd gives "pho_xto".
    const size_t at = m_p.insertSide == Side::FromEnd ? n.size() - p : p;
    const CodePoints x = n.substr(0, at) + text + n.substr(at);
    m_lists.newPaths.set(i, place(i, fromCodePoints(x) + parts.extension, false));
  }
  return {};
}

RuleOutcome RuleRun::cut() {
  const qsizetype m = std::max(0, m_p.cutCount);
  const qsizetype p = std::max(0, m_p.cutPosition);
  for (qsizetype i = 0; i < m_lists.newPaths.size(); ++i) {
    const NameParts parts = splitPath(m_lists.newPaths.at(i));
    CodePoints n = toCodePoints(parts.name);
    const auto len = static_cast<qsizetype>(n.size());
    if (m_p.cutSide == Side::FromStart) {
      // From the start, m characters go at 0-based p when len − p + 1 >= m: "abcdef" with p 1 and
      // m 2 becomes "adef". From the end they go only when p >= m, cutting [len − p, len − p + m):
      // p 3 and m 2 give "abcf".
      if (len - p + 1 >= m) n = cutRange(n, p, p + m);
    } else if (p >= m) {
      n = cutRange(n, len - p, len - p + m);
    }
    // Every entry is placed anew even when nothing was cut, so a move or copy takes all of them.
    m_lists.newPaths.set(i, place(i, fromCodePoints(n) + parts.extension, false));
  }
  return {};
}

RuleOutcome RuleRun::caseChange() {
  const bool onName = m_p.caseTarget == CasePart::Name || m_p.caseTarget == CasePart::Both;
  const bool onExt = m_p.caseTarget == CasePart::Extension || m_p.caseTarget == CasePart::Both;
  for (qsizetype i = 0; i < m_lists.newPaths.size(); ++i) {
    NameParts parts = splitPath(m_lists.newPaths.at(i));
    // Case changes always use the Latin1 letters, and the extension changes only behind its dot.
    if (onName) parts.name = changeCase(parts.name, m_p.caseKind, CaseLetters::Latin1, false);
    if (onExt) parts.extension = changeCase(parts.extension, m_p.caseKind, CaseLetters::Latin1, true);
    m_lists.newPaths.set(i, place(i, parts.name + parts.extension, false));
  }
  return {};
}

RuleOutcome RuleRun::shorten() {
  const qsizetype n = std::max(0, m_p.shortenCount);
  const bool fromEnd = m_p.shortenSide == Side::FromEnd;
  for (qsizetype i = 0; i < m_lists.newPaths.size(); ++i) {
    const NameParts parts = splitPath(m_lists.newPaths.at(i));
    CodePoints name = toCodePoints(parts.name);
    CodePoints ext = toCodePoints(parts.extension);
    const auto len = static_cast<qsizetype>(name.size());
    if (m_p.shortenKind == ShortenKind::By) {
      // By never empties the name: a count at or beyond its length leaves it as it is.
      if (n < len) name = removeFromSide(name, n, fromEnd);
    } else if (m_p.shortenKind == ShortenKind::To) {
      qsizetype r = len - n;
      if (m_p.shortenTarget == ShortenPart::NameAndExtension) {
        r = len + static_cast<qsizetype>(ext.size()) - n;
        // To can count the extension as well; when that would take the whole name, nothing is
        // removed. Name "abcdefgh" with ".txt" and 10, cut from the end, gives "abcdef.txt".
        if (r >= len) r = 0;
      }
      if (r > 0) name = removeFromSide(name, r, fromEnd);
    } else {
      // The remaining kind keeps at most 8 name characters and 4 extension characters, dot
      // included.
      const qsizetype r = len - 8;
      if (r > 0) name = removeFromSide(name, r, fromEnd);
      if (ext.size() > 4) ext.resize(4);
    }
    m_lists.newPaths.set(i, place(i, fromCodePoints(name) + fromCodePoints(ext), false));
  }
  return {};
}

RuleOutcome RuleRun::extension() {
  if (!m_p.changeAllExtensions && m_p.oldExtension.isEmpty()) return {Message::NoOldExtension, {}};
  if (m_p.newExtension.isEmpty()) return {Message::NoNewExtension, {}};
  // The boxes hold masks such as "*.txt": the extension is the text behind the
  // first character. A box that is empty (the old one may be, when every file
  // changes) gives an empty extension.
  const auto behindFirst = [](const QString& mask) {
    const CodePoints t = toCodePoints(mask);
    return t.empty() ? QString() : fromCodePoints(t.substr(1));
  };
  const QString newExt = behindFirst(m_p.newExtension);
  // With an old extension chosen only the files that bear it change; the
  // extension box is a mask, matched without regard to case.
  const bool onlyOld = !m_p.changeAllExtensions;
  const QString oldExt = onlyOld ? behindFirst(m_p.oldExtension) : QString();
  for (qsizetype i = 0; i < m_lists.newPaths.size(); ++i) {
    const NameParts parts = splitPath(m_lists.newPaths.at(i));
    // Files whose extension differs keep their path even when moving or copying. When every
    // extension changes, files without one gain the new one.
    if (onlyOld && parts.extension.compare(oldExt, Qt::CaseInsensitive) != 0) continue;
    m_lists.newPaths.set(i, place(i, parts.name + newExt, false));
  }
  return {};
}

RuleOutcome RuleRun::dateTime(const CreationTimeReader& reader) {
  // last carries over: when the creation time cannot be read or there is no reader, the previous
  // file's time is reused, starting from this fixed value.
  QDateTime last(QDate(1899, 12, 30), QTime(0, 0));
  for (qsizetype i = 0; i < m_lists.newPaths.size(); ++i) {
    QString day, month, year, time;
    if (m_p.dateSource == DateSource::Created) {
      if (reader) {
        if (auto t = reader(m_lists.oldPaths.at(i))) last = *t;
      }
      day = twoDigits(last.date().day());
      month = twoDigits(last.date().month());
      year = QString::number(last.date().year());
      // Time parts are not padded: 9 h 5 min 0 s reads "9.5.0".
      time = QString::number(last.time().hour()) + u'.' + QString::number(last.time().minute()) + u'.' +
             QString::number(last.time().second());
    } else {
      const bool dayFirst = m_p.dateFormat == DateFormat::DDMMYYYY;
      // Own dates are cut by position. Day first reads the day at characters 1–2 and the month at
      // 4–5, otherwise the reverse; the year is at 7–10.
      day = chars(m_p.ownDate, dayFirst ? 1 : 4, 2);
      month = chars(m_p.ownDate, dayFirst ? 4 : 1, 2);
      year = chars(m_p.ownDate, 7, 4);
      time = m_p.ownTime;
    }
    QString date;
    switch (m_p.dateOrder) {
      case DateOrder::MonthDayYear: date = month + u'-' + day + u'-' + year; break;
      case DateOrder::YearMonthDay: date = year + u'-' + month + u'-' + day; break;
      case DateOrder::DayMonthYear: date = day + u'-' + month + u'-' + year; break;
    }
    QString d;
    switch (m_p.dateArrangement) {
      case DateArrangement::DateTime: d = date + u' ' + time; break;
      case DateArrangement::Time: d = time; break;
      case DateArrangement::TimeDate: d = time + u' ' + date; break;
      case DateArrangement::Date: d = date; break;
    }
    const NameParts parts = splitPath(m_lists.newPaths.at(i));
    // The date goes before or after the name, with a blank between, and always ahead of the
    // extension.
    const QString x = m_p.datePlacement == DatePlacement::Before ? d + u' ' + parts.name + parts.extension
                                             : parts.name + u' ' + d + parts.extension;
    m_lists.newPaths.set(i, place(i, x, false));
  }
  return {};
}

}  // namespace

CreationTimeReader defaultCreationTimeReader() {
  return [](const QString& path) -> std::optional<QDateTime> {
    const auto times = platform::readFileTimes(path);
    if (!times) return std::nullopt;
    return times->created.toDateTime();
  };
}

void logicalSort(QStringList& paths) {
  if (paths.size() <= 1) return;
  std::vector<std::uint64_t> keys;
  keys.reserve(static_cast<size_t>(paths.size()));
  // Keys come from the name part alone, without folder or extension.
  for (const QString& path : paths) keys.push_back(logicalKey(splitPath(path).name));
  sortRange(keys, paths, 0, paths.size() - 1);
}

QString advanceLetters(const QString& letters) {
  CodePoints t = toCodePoints(letters);
  for (size_t k = t.size(); k-- > 0;) {
    // Carry: "az" becomes "ba", and "zz" wraps to "aa"; any character at or past 'z' counts as
    // 'z'.
    if (t[k] >= U'z') {
      t[k] = U'a';  // carry to the left; a carry past the first character is dropped
    } else {
      ++t[k];
      break;
    }
  }
  return fromCodePoints(t);
}

RuleOutcome applyGeneralRule(const GeneralParams& params, const Placement& placement, NameLists& lists,
                             RuleState& state, const CreationTimeReader& creationTime) {
  QString target;
  if (const Message m = checkTarget(placement, target); m != Message::None) return {m, {}};
  RuleRun run(params, lists, target, placement.mode);
  switch (params.mode) {
    case GeneralMode::NumberIndex:
    case GeneralMode::CharacterIndex:
    case GeneralMode::CompleteName: return run.counters(state);
    case GeneralMode::Replace: return run.replace();
    case GeneralMode::Insert: return run.insert();
    case GeneralMode::Cut: return run.cut();
    case GeneralMode::Case: return run.caseChange();
    case GeneralMode::Shorten: return run.shorten();
    case GeneralMode::Extension: return run.extension();
    case GeneralMode::DateTime: return run.dateTime(creationTime);
    // External is not applied here and, like any value not handled, yields UnsupportedMode.
    case GeneralMode::External: break;
    case GeneralMode::TakenDate: {
      // The taken-date rule works on its own parameters, and only its message and argument are
      // passed on.
      const TakenOutcome taken = applyTakenDateRule(params.taken, placement, lists);
      return {taken.message, taken.messageArg};
    }
  }
  return {Message::UnsupportedMode, {}};
}

}  // namespace vantorim::rename

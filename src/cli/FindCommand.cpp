// vantorim-cli find: searches files and folders with the search engine.

#include "CommandRegistry.h"
#include "CliSupport.h"

#include "core/common/JsonText.h"
#include "core/platform/NativePath.h"
#include "core/platform/Terminal.h"
#include "core/platform/CancelSignals.h"
#include "core/search/Catalog.h"
#include "core/search/FindFile.h"
#include "core/search/SearchTargets.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <optional>

using namespace vantorim::search;

namespace {

// Printed as-is for --help or -h.
const char* const kHelp =
    "Usage: vantorim-cli find [options] [FOLDER...]\n"
    "Searches the folders (default: the working folder) and prints one path per line.\n"
    "A folder written as \"<FOLDER\" is searched without its subfolders, \">FOLDER\" with them.\n\n"
    "  -n, --name MASKS           name masks separated by \";\" (default \"*\"); \"?\" is one\n"
    "                             character, \"*\" any run; case is ignored\n"
    "  -i, --include FOLDER/MASK  also search FOLDER for MASK (\"<\" and \">\" work here too)\n"
    "  -x, --exclude MASK         never report paths matching MASK: \"*.tmp\", \"build/\",\n"
    "                             \"/abs/folder/*.o\", \"*/cache/*\" (repeatable)\n"
    "      --no-recursive         do not enter subfolders (\">\" folders still do)\n"
    "      --min-level N          report from this depth on (the folder itself is 1)\n"
    "      --max-level N          enter folders down to this depth (0: no limit)\n"
    "  -a, --attributes SET       letters of allowed attributes: r read-only, h hidden,\n"
    "                             s system, a archive, d folder (default \"rhsa\": no folders)\n"
    "  -e, --exact                attributes must equal SET exactly\n"
    "      --modified-after T     T is a date (2024-05-10), a time of day (18:30[:00])\n"
    "      --modified-before T    or both (2024-05-10T18:30); local time; bounds inclusive\n"
    "      --created-after T, --created-before T, --accessed-after T, --accessed-before T\n"
    "      --min-size N           at least N bytes (suffix k, M, G for 1024 multiples)\n"
    "      --max-size N           at most N bytes\n"
    "  -c, --contains PHRASE      files containing PHRASE (case ignored for A-Z)\n"
    "      --case-sensitive       compare PHRASE exactly\n"
    "  -w, --whole-word           PHRASE must stand as a whole word\n"
    "Metadata (only files whose kind carries the field are read; texts are contained,\n"
    "case ignored; a range is MIN..MAX, either side may be empty, or one value):\n"
    "      --taken FROM..TO       EXIF date taken of JPEG/TIFF pictures; dates\n"
    "                             (2024-05-10) or with time (2024-05-10T18:30[:00]);\n"
    "                             TO includes the whole day or minute it names\n"
    "      --camera TEXT          EXIF camera make or model\n"
    "      --width MIN..MAX       picture width in pixels (JPEG, TIFF)\n"
    "      --height MIN..MAX      picture height in pixels\n"
    "      --keyword TEXT         an IPTC keyword of a JPEG picture\n"
    "      --caption TEXT         the IPTC caption\n"
    "      --by-line TEXT         the IPTC by-line (author)\n"
    "      --artist TEXT, --album TEXT, --title TEXT, --genre TEXT\n"
    "                             the ID3 tag of an MP3 file\n"
    "      --year FROM..TO        the ID3 year\n"
    "      --font-family TEXT     the family name of a TrueType font\n"
    "  -0, --null                 end each path with NUL instead of a line break\n"
    "      --json                 print entries with size, attributes and times as JSON\n"
    "                             (and \"metadata\": the metadata values that matched)\n"
    "      --quiet                show no progress line on the terminal\n"
    "      --catalog              answer from the catalog of names (see 'vantorim-cli\n"
    "                             catalog'): folders whose change time moved are read\n"
    "                             again first, so the answer is current; folders outside\n"
    "                             it are added to it (a missing or damaged catalog is\n"
    "                             built anew)\n"
    "Paths are printed with their real bytes, also names that are not valid UTF-8; in\n"
    "JSON each such byte is written as the escape \\udc80..\\udcff (the surrogate-escape\n"
    "form: Python's os.fsencode turns it back into the byte).\n"
    "Exit status: 0 when something was found, 1 when nothing, 2 on error.\n";

// Tries a date first, then a time of day, then a full date-time; 0 means "no bound", so neither
// kind may map to 0 and midnight values are nudged up by 1e-9.
std::optional<double> parseTimeBound(const QString& text) {
  const QString t = text.trimmed();
  if (const QDate d = QDate::fromString(t, Qt::ISODate); d.isValid()) return dateNumber(d);
  // The "H:" forms accept a one-digit hour, so "8:30" works as well as "08:30".
  for (const char* f : {"HH:mm", "HH:mm:ss", "H:mm", "H:mm:ss"})
    if (const QTime tm = QTime::fromString(t, QString::fromLatin1(f)); tm.isValid()) {
      // A time-only bound must stay above 0, which means "no bound".
      return tm.msecsSinceStartOfDay() == 0 ? 1e-9 : timeNumber(tm);
    }
  // A space is taken as the separator too: "2024-05-10 18:30" becomes "2024-05-10T18:30".
  QString full = t;
  full.replace(' ', 'T');
  if (const QDateTime dt = QDateTime::fromString(full, Qt::ISODate); dt.isValid()) {
    const double v = dateTimeNumber(dt);
    // A full bound at midnight would read as a date only; nudge it to keep its meaning.
    return v == std::floor(v) ? v + 1e-9 : v;
  }
  return std::nullopt;
}

// Accepts digits, an optional unit k/m/g/t in either case and an optional "b", with spaces around
// them: "10M" gives 10 << 20 = 10485760, "5kb" gives 5120, and "1.5G" is rejected.
std::optional<std::uint64_t> parseSize(const QString& text) {
  static const QRegularExpression re(QStringLiteral("^\\s*(\\d+)\\s*([kKmMgGtT]?)[bB]?\\s*$"));
  const auto m = re.match(text);
  if (!m.hasMatch()) return std::nullopt;
  bool ok = false;
  std::uint64_t v = m.captured(1).toULongLong(&ok);
  // toULongLong fails when the digits exceed 64 bits.
  if (!ok) return std::nullopt;
  const QChar unit = m.captured(2).isEmpty() ? QChar() : m.captured(2).at(0).toLower();
  const int shift = unit == 'k' ? 10 : unit == 'm' ? 20 : unit == 'g' ? 30 : unit == 't' ? 40 : 0;
  // Rejects values that would lose high bits in the shift: with "t" (shift 40) the largest
  // accepted number is 2^24 - 1 = 16777215.
  if (shift && v > (~std::uint64_t(0) >> shift)) return std::nullopt;
  return v << shift;
}

// Letters are case-insensitive and ORed, so repeats do nothing; any other character rejects the
// set, and "-" or an empty text gives 0.
std::optional<std::uint32_t> parseAttributes(const QString& text) {
  std::uint32_t bits = 0;
  for (QChar c : text.toLower()) {
    switch (c.unicode()) {
      case 'r': bits |= ffReadonly; break;
      case 'h': bits |= ffHidden; break;
      case 's': bits |= ffSystem; break;
      case 'a': bits |= ffArchive; break;
      case 'd': bits |= ffDirectory; break;
      case '-': break;  // "-" alone: no attribute at all
      default: return std::nullopt;
    }
  }
  return bits;
}

// Always five characters in r, h, s, a, d order: read-only plus archive gives "r--a-".
QString attributeLetters(std::uint32_t bits) {
  QString s;
  s += bits & ffReadonly ? 'r' : '-';
  s += bits & ffHidden ? 'h' : '-';
  s += bits & ffSystem ? 's' : '-';
  s += bits & ffArchive ? 'a' : '-';
  s += bits & ffDirectory ? 'd' : '-';
  return s;
}

const char* kindName(vantorim::platform::EntryKind k) {
  switch (k) {
    case vantorim::platform::EntryKind::File: return "file";
    case vantorim::platform::EntryKind::Folder: return "folder";
    case vantorim::platform::EntryKind::Symlink: return "symlink";
    case vantorim::platform::EntryKind::Other: return "other";
  }
  // Reached only for a value outside the listed kinds.
  return "other";
}

// Local time with its offset, so the text is unambiguous.
QString isoLocal(const QDateTime& utc) {
  // An invalid time gives an empty string; converting to a fixed offset makes the ISO text carry
  // the local offset (such as "+02:00").
  if (!utc.isValid()) return {};
  const QDateTime local = utc.toLocalTime();
  return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

// Sizes go in as double because JSON numbers here are doubles, exact up to 2^53; "metadata" is
// present only when a metadata value matched.
QJsonObject toJson(const TFileInfo& i) {
  QJsonObject o;
  o["path"] = i.Path;
  o["name"] = i.Name;
  o["kind"] = kindName(i.Kind);
  o["size"] = double(i.Size);
  o["attributes"] = attributeLetters(i.Attributes);
  o["modified"] = isoLocal(i.LastWrite);
  o["accessed"] = isoLocal(i.LastAccess);
  o["created"] = isoLocal(i.Created);
  o["level"] = i.Level;
  if (!i.MetaValue.isEmpty()) o["metadata"] = i.MetaValue;
  return o;
}

// "MIN..MAX" with either side empty, or one number for both; nullopt when bad.
struct NumberRange {
  // Since 0 means open, parseRange accepts only values from 1 upward, so 0 can never be given as a
  // bound.
  std::int64_t min = 0, max = 0;  // 0: open
};
// Without ".." the single value becomes both bounds: "1024" gives 1024..1024, "640.." gives min
// 640 and open max, and "..800" gives open min and max 800. Both sides empty, a value outside
// 1..highest, or min above max is rejected.
std::optional<NumberRange> parseRange(const QString& text, std::int64_t highest) {
  const QString t = text.trimmed();
  const qsizetype dots = t.indexOf(QStringLiteral(".."));
  const QString lo = (dots < 0 ? t : t.left(dots)).trimmed();
  const QString hi = (dots < 0 ? t : t.mid(dots + 2)).trimmed();
  if (lo.isEmpty() && hi.isEmpty()) return std::nullopt;
  NumberRange r;
  // Parses each non-empty side into its own field through the pointer paired with it.
  for (const auto& [part, into] : {std::pair{lo, &r.min}, std::pair{hi, &r.max}}) {
    if (part.isEmpty()) continue;
    bool ok = false;
    const qlonglong n = part.toLongLong(&ok);
    if (!ok || n < 1 || n > highest) return std::nullopt;
    *into = n;
  }
  if (r.min != 0 && r.max != 0 && r.min > r.max) return std::nullopt;
  return r;
}

// "FROM..TO" of dates or date-times; TO reaches to the end of what it names (the
// day of a date alone, the minute of a time without seconds).
std::optional<std::pair<QDateTime, QDateTime>> parseTakenRange(const QString& text) {
  // Unlike parseRange, ".." is required here, and an empty side becomes an invalid QDateTime,
  // which stands for an open end.
  const QString t = text.trimmed();
  const qsizetype dots = t.indexOf(QStringLiteral(".."));
  if (dots < 0) return std::nullopt;
  // A date starts at 00:00 or ends at 23:59:59.999; a seconds value as end gets +999 ms, and a
  // minute value +59999 ms, so "..2024-05-10T18:30" reaches 18:30:59.999.
  const auto bound = [](QString part, bool end) -> std::optional<QDateTime> {
    part = part.trimmed();
    if (part.isEmpty()) return QDateTime();
    if (const QDate d = QDate::fromString(part, QStringLiteral("yyyy-MM-dd")); d.isValid())
      return end ? QDateTime(d, QTime(23, 59, 59, 999)) : QDateTime(d, QTime(0, 0));
    part.replace(' ', 'T');
    if (const QDateTime dt = QDateTime::fromString(part, QStringLiteral("yyyy-MM-ddTHH:mm:ss")); dt.isValid())
      return end ? dt.addMSecs(999) : dt;
    if (const QDateTime dt = QDateTime::fromString(part, QStringLiteral("yyyy-MM-ddTHH:mm")); dt.isValid())
      return end ? dt.addMSecs(59999) : dt;
    return std::nullopt;
  };
  const auto from = bound(t.left(dots), false);
  const auto to = bound(t.mid(dots + 2), true);
  // Rejects a side that failed to parse, and a range with both ends open.
  if (!from || !to || (!from->isValid() && !to->isValid())) return std::nullopt;
  if (from->isValid() && to->isValid() && *from > *to) return std::nullopt;
  return std::pair{*from, *to};
}

// Usage errors always exit with 2, the status the help text gives for errors.
int usageError(const QString& message) {
  vantorim::cli::err() << "vantorim-cli find: " << message << "\nSee 'vantorim-cli find --help'.\n";
  return 2;
}

void printPath(const TFileInfo& info, char end) {
  // Writes the path's native bytes so names that are not valid UTF-8 come out unchanged.
  const QByteArray path = vantorim::platform::nativePath(info.Path);
  std::fwrite(path.constData(), 1, std::size_t(path.size()), stdout);
  std::fputc(end, stdout);
}

// The same search answered from the catalog.
int findInCatalog(const TSearchCriteria& c, bool nul, bool json, bool quiet) {
  using vantorim::search::Catalog;
  // Loads the catalog, adds each target folder it does not yet cover, answers the query from it,
  // then saves it when it changed.
  const vantorim::platform::CancelSignals stopSignals;
  const QString file = Catalog::defaultPath();
  Catalog catalog;
  QString why;
  // Only a refused catalog is reported; the search then goes on with what load left in the
  // catalog, and other load states go on without a message.
  if (Catalog::load(file, catalog, &why) == Catalog::LoadState::Refused) {
    vantorim::cli::err() << "vantorim-cli find: the catalog ";
    vantorim::cli::writePath(vantorim::cli::err(), file);
    vantorim::cli::err() << " is refused (" << why << "); a new one is built\n";
  }
  QStringList errors;
  const TTargetSearch targets(c);
  for (const TTargetFolder& t : targets.Targets) {
    // Folders the catalog already covers are not read here.
    if (catalog.covers(t.Folder)) continue;
    vantorim::search::CatalogProgress progress;
    vantorim::cli::support::ProgressLine line("catalog", "folders", quiet, "entries");
    line.setSampler([&progress](vantorim::cli::support::ProgressLine& l) {
      l.update(qint64(progress.folders.load()));
      l.updateSecond(qint64(progress.entries.load()));
    });
    // A failed addRoot without a stop signal does not end the search; its problems land in errors
    // and later give exit 2.
    if (!catalog.addRoot(t.Folder, stopSignals.flag(), &progress, &errors) && stopSignals.signalNumber() != 0)
      return stopSignals.exitStatus();
  }
  QJsonArray entries;
  // A 64 KiB full buffer keeps many short writes cheap; the fflush below empties it before errors
  // are printed.
  std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
  const char end = nul ? '\0' : '\n';
  vantorim::search::CatalogQueryOptions options;
  options.details = json;
  options.cancel = stopSignals.flag();
  vantorim::search::CatalogQueryStats stats;
  const auto result = catalog.query(
      c,
      [&](TFileInfo&& info) {
        // JSON entries are collected and written as one array after the query; plain paths are
        // written as they arrive.
        if (json) entries.append(toJson(info));
        else printPath(info, end);
      },
      options, &stats);
  if (json) {
    const QByteArray text = vantorim::common::toJsonText(entries);
    std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
  }
  std::fflush(stdout);
  for (const QString& e : errors) {
    vantorim::cli::err() << "vantorim-cli find: ";
    vantorim::cli::writePath(vantorim::cli::err(), e);
    vantorim::cli::err() << '\n';
  }
  // The catalog is written only when it changed and holds something; a failed save is reported but
  // leaves the exit status alone.
  if (catalog.changed() && !catalog.isEmpty()) {
    const vantorim::platform::OpResult saved = catalog.save(file);
    if (!saved.ok) vantorim::cli::err() << "vantorim-cli find: the catalog was not saved: " << saved.error << '\n';
  }
  // A stopped query ends with the status of the stop signal.
  if (result == vantorim::search::CatalogQueryResult::Cancelled) return stopSignals.exitStatus();
  if (result == vantorim::search::CatalogQueryResult::NotCovered || !errors.isEmpty()) {
    if (result == vantorim::search::CatalogQueryResult::NotCovered)
      vantorim::cli::err() << "vantorim-cli find: a folder to search could not be read into the catalog\n";
    return 2;
  }
  // 0 when something matched, 1 when nothing did, as the help text promises.
  return stats.matches > 0 ? 0 : 1;
}

// Searches the folders themselves and prints the matches as they are found
// (NUL-separated with `nul`, a JSON array with `json`); the exit status.
int findOnDisk(const TSearchCriteria& c, bool nul, bool json, bool quiet) {
  // Details asks the engine for the fields toJson prints, so it is set only for JSON output.
  TFindFile engine;
  engine.Criteria = c;
  engine.Details = json;
  QJsonArray entries;
  std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
  const char end = nul ? '\0' : '\n';
  vantorim::cli::support::ProgressLine progress("find", "folders", quiet, "matches");
  progress.setSampler([&engine](vantorim::cli::support::ProgressLine& line) {
    line.update(qint64(engine.FoldersSearched()));
    line.updateSecond(qint64(engine.FoundCount()));
  });
  // Matches shown on the same terminal go above the progress line.
  const bool matchesOnTerminal = progress.shown() && !json && vantorim::platform::isTerminal(1);
  engine.OnFileMatch = [&](TFindFile&, const QString&, const TFileInfo& info) {
    if (json) {
      entries.append(toJson(info));
      return;
    }
    const QByteArray path = vantorim::platform::nativePath(info.Path);
    const auto print = [&] {
      std::fwrite(path.constData(), 1, std::size_t(path.size()), stdout);
      std::fputc(end, stdout);
    };
    // aside prints the path and flushes it at once so it shows above the progress line; other
    // output stays buffered.
    if (matchesOnTerminal)
      progress.aside([&] {
        print();
        std::fflush(stdout);
      });
    else
      print();
  };
  engine.Execute();
  progress.finish();
  if (json) {
    const QByteArray text = vantorim::common::toJsonText(entries);
    std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
  }
  std::fflush(stdout);
  // Any error gives exit 2 even when matches were printed.
  const QStringList errors = engine.Errors();
  for (const QString& e : errors) {
    vantorim::cli::err() << "vantorim-cli find: ";
    vantorim::cli::writePath(vantorim::cli::err(), e);
    vantorim::cli::err() << '\n';
  }
  if (!errors.isEmpty()) return 2;
  // 0 when something was found, 1 when nothing.
  return engine.FoundCount() > 0 ? 0 : 1;
}

int runFind(const QStringList& args) {
  // Options are read by hand in one pass; later options overwrite earlier ones of the same kind,
  // except include and exclude, which add up.
  TSearchCriteria c;
  c.Files.FileName = QStringLiteral("*");
  QStringList locations;
  bool nul = false, json = false, quiet = false, useCatalog = false;
  // Starts from the criteria's default attribute set and is written back only after the loop.
  std::uint32_t attributes = c.Attribute.Attributes;

  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    // Takes the next argument as the option's value and advances i past it, so the value is never
    // read as an option or folder; a value starting with "-" is accepted.
    auto value = [&](QString& into) {
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      return true;
    };
    QString v;
    if (a == "--help" || a == "-h") {
      vantorim::cli::out() << kHelp;
      return 0;
    } else if (a == "-n" || a == "--name") {
      if (!value(v)) return usageError(a + " needs masks");
      c.Files.FileName = v;
    } else if (a == "-i" || a == "--include") {
      if (!value(v)) return usageError(a + " needs FOLDER/MASK");
      c.Files.Included << v;
    } else if (a == "-x" || a == "--exclude") {
      if (!value(v)) return usageError(a + " needs a mask");
      c.Files.Excluded << v;
    } else if (a == "--no-recursive") {
      c.Files.Subfolders = false;
    } else if (a == "--min-level" || a == "--max-level") {
      bool ok = false;
      if (!value(v)) return usageError(a + " needs a number");
      const uint n = v.toUInt(&ok);
      // 65535 is the largest value the 16-bit level fields hold.
      if (!ok || n > 65535) return usageError("not a level from 0 to 65535: " + v);
      (a == "--min-level" ? c.Files.MinLevel : c.Files.MaxLevel) = std::uint16_t(n);
    } else if (a == "-a" || a == "--attributes") {
      if (!value(v)) return usageError(a + " needs letters");
      const auto bits = parseAttributes(v);
      if (!bits) return usageError("attribute letters are r, h, s, a and d: " + v);
      attributes = *bits;
    } else if (a == "-e" || a == "--exact") {
      c.Attribute.ExactMatch = true;
    } else if (a.startsWith("--modified-") || a.startsWith("--created-") || a.startsWith("--accessed-")) {
      TDateTimeCriteria& t = c.TimeStamp;
      // Only the six exact names pick a field; any other name with these prefixes (such as
      // "--modified-since") gets nullptr and is reported as unknown.
      double* bound = a == "--modified-after"    ? &t.ModifiedAfter
                      : a == "--modified-before" ? &t.ModifiedBefore
                      : a == "--created-after"   ? &t.CreatedAfter
                      : a == "--created-before"  ? &t.CreatedBefore
                      : a == "--accessed-after"  ? &t.AccessedAfter
                      : a == "--accessed-before" ? &t.AccessedBefore
                                                 : nullptr;
      if (!bound) return usageError("unknown option " + a);
      if (!value(v)) return usageError(a + " needs a date or time");
      const auto n = parseTimeBound(v);
      if (!n) return usageError("not a date (2024-05-10), time (18:30) or both: " + v);
      *bound = *n;
    } else if (a == "--min-size" || a == "--max-size") {
      if (!value(v)) return usageError(a + " needs a size");
      const auto n = parseSize(v);
      if (!n) return usageError("not a size: " + v);
      (a == "--min-size" ? c.Size.Min : c.Size.Max) = *n;
    } else if (a == "-c" || a == "--contains") {
      // An empty phrase is refused, as it would match every file.
      if (!value(v) || v.isEmpty()) return usageError(a + " needs a phrase");
      c.Content.Phrase = v;
    } else if (a == "--case-sensitive") {
      c.Content.IgnoreCase = false;
    } else if (a == "-w" || a == "--whole-word") {
      c.Content.WholeWord = true;
    } else if (a == "--taken") {
      if (!value(v)) return usageError(a + " needs FROM..TO");
      const auto range = parseTakenRange(v);
      if (!range)
        return usageError("not a range of dates FROM..TO (2024-05-10..2024-05-31, 2024-05-10T18:30.., "
                          "either side may be empty, FROM not after TO): " + v);
      c.Metadata.TakenFrom = range->first;
      c.Metadata.TakenTo = range->second;
    } else if (a == "--width" || a == "--height") {
      if (!value(v)) return usageError(a + " needs MIN..MAX");
      // Widths and heights are bounded by the 32-bit fields they go into; an open side stays 0.
      const auto range = parseRange(v, 0xFFFFFFFFLL);
      if (!range)
        return usageError("not a range of pixels MIN..MAX (640..1920, 1000.., ..800 or 1024; whole numbers "
                          "above 0, MIN not above MAX): " + v);
      (a == "--width" ? c.Metadata.MinWidth : c.Metadata.MinHeight) = std::uint32_t(range->min);
      (a == "--width" ? c.Metadata.MaxWidth : c.Metadata.MaxHeight) = std::uint32_t(range->max);
    } else if (a == "--year") {
      if (!value(v)) return usageError(a + " needs FROM..TO");
      // Years run from 1 to 9999; an open side stays 0.
      const auto range = parseRange(v, 9999);
      if (!range)
        return usageError("not a range of years FROM..TO (1990..1999, 2000.., ..1980 or 1977; FROM not after "
                          "TO): " + v);
      c.Metadata.YearFrom = int(range->min);
      c.Metadata.YearTo = int(range->max);
    } else if (a == "--camera" || a == "--keyword" || a == "--caption" || a == "--by-line" || a == "--artist" ||
               a == "--album" || a == "--title" || a == "--genre" || a == "--font-family") {
      if (!value(v) || v.isEmpty()) return usageError(a + " needs a text");
      TMetadataCriteria& m = c.Metadata;
      // Picks the field by option name; every name not matched earlier in the chain (here only
      // --font-family) lands on the last branch.
      QString& field = a == "--camera"    ? m.Camera
                       : a == "--keyword" ? m.Keyword
                       : a == "--caption" ? m.Caption
                       : a == "--by-line" ? m.ByLine
                       : a == "--artist"  ? m.Artist
                       : a == "--album"   ? m.Album
                       : a == "--title"   ? m.Title
                       : a == "--genre"   ? m.Genre
                                          : m.FontFamily;
      field = v;
    } else if (a == "-0" || a == "--null") {
      nul = true;
    } else if (a == "--json") {
      json = true;
    } else if (a == "--quiet") {
      quiet = true;
    } else if (a == "--catalog") {
      useCatalog = true;
    } else if (a == "--") {
      locations << args.mid(i + 1);
      break;
    } else if (a.startsWith('-') && a.size() > 1) {
      return usageError("unknown option " + a);
    } else {
      locations << a;
    }
  }
  // The working folder is the default only when no --include was given, so includes alone search
  // just their own folders.
  if (locations.isEmpty() && c.Files.Included.isEmpty()) locations << QStringLiteral(".");
  // ";" is refused inside a folder because the folders are joined with ";" into one location text.
  for (const QString& l : locations)
    if (l.contains(';')) return usageError("give folders as separate arguments: " + l);
  c.Files.Location = locations.join(';');
  c.Attribute.Attributes = attributes;

  // Catalog and disk searches share the same criteria and output options.
  if (useCatalog) return findInCatalog(c, nul, json, quiet);

  return findOnDisk(c, nul, json, quiet);
}

// Registers the command during static initialisation of this file.
const bool registered = vantorim::cli::registerCommand(
    {"find", "search files by name, place, time, size, content and metadata", &runFind});

}  // namespace

// vantorim-cli id3: show and write the ID3 version 1 tags of MP3 files.

#include "CommandRegistry.h"
#include "CliSupport.h"

#include "core/fileops/ArtistSort.h"
#include "core/formats/ID3Tag.h"
#include "core/platform/CancelSignals.h"
#include "core/rename/Mp3TagWrite.h"
#include "core/rename/NameText.h"

#include <QFileInfo>
#include <QRegularExpression>

using vantorim::formats::TID3Tag;
namespace support = vantorim::cli::support;

namespace {

// Drives both the split expression and the key check in parseAssignments, so a key added here is
// accepted by --set. apply changes nothing for a key it does not name.
const QStringList kKeys{"title", "artist", "album", "year", "comment", "track", "genre"};

// "title=A, B,artist=C" -> {title: "A, B", artist: "C"}: a comma starts a new
// assignment only when a known key follows it.
std::optional<std::vector<std::pair<QString, QString>>> parseAssignments(const QString& text) {
  // Built once from kKeys. The lookahead leaves the key in the next part, and \s* also splits "A,
  // artist=B".
  static const QRegularExpression split(",(?=\\s*(?:" + kKeys.join('|') + ")=)");
  std::vector<std::pair<QString, QString>> out;
  for (const QString& part : text.split(split)) {
    // A part without '=' gives eq -1. left(-1) returns the whole part, but the eq < 0 test refuses
    // it either way.
    const qsizetype eq = part.indexOf('=');
    // Keys are trimmed and lower-cased, so " Title=X" is accepted; the value after '=' is kept as
    // typed, spaces included.
    const QString key = part.left(eq).trimmed().toLower();
    // A comma before an unknown key is not a split point, so "title=A,band=B" gives the title
    // "A,band=B". Only a part whose own key is unknown, such as "band=B" at the start, is refused.
    if (eq < 0 || !kKeys.contains(key)) {
      vantorim::cli::err() << "vantorim-cli id3: --set expects key=value pairs with the keys "
                           << kKeys.join(", ") << "; got '" << part << "'\n";
      return std::nullopt;
    }
    // Duplicate keys are kept in order, so when apply runs them the later value wins.
    out.emplace_back(key, part.mid(eq + 1));
  }
  return out;
}

void apply(TID3Tag& tag, const QString& key, const QString& value) {
  if (key == "title") tag.setTitle(value);
  if (key == "artist") tag.setArtist(value);
  if (key == "album") tag.setAlbum(value);
  if (key == "year") tag.setYear(value);
  if (key == "comment") tag.setComment(value);
  if (key == "genre") tag.setGenre(value);
  if (key == "track") {
    // An empty or "0" track marks the tag as having no track and stores "0". "track=7" clears that
    // mark and stores "7", which toJson reports as version 1.1.
    const bool none = value.trimmed().isEmpty() || value.trimmed() == "0";
    tag.setNoTrack(none);
    tag.setTrack(none ? QStringLiteral("0") : value.trimmed());
  }
}

QJsonObject toJson(const TID3Tag& t) {
  // version is "" when the file has no tag, "1.0" when the tag has no track and "1.1" otherwise.
  return {{"file", t.fileName()},       {"tagPresent", t.tagPresent()},
          {"version", t.tagPresent() ? (t.noTrack() ? "1.0" : "1.1") : ""},
          {"title", t.title()},         {"artist", t.artist()},
          {"album", t.album()},         {"year", t.year()},
          {"comment", t.comment()},     {"track", t.track()},
          {"genre", t.genre()},         {"tagPosition", double(t.tagPosition())}};
}

using vantorim::cli::err;
using vantorim::cli::out;

// --from-name: every file's tag from its name, as the pattern splits it.
int runFromName(const QStringList& files, const QString& patternText,
                const QString& genre, const QString& comment, bool preview, bool json) {
  using namespace vantorim::rename;
  QString why;
  // On failure parseNamePattern fills `why`, which is printed as the refusal reason.
  const std::optional<NamePattern> pattern = parseNamePattern(patternText, &why);
  if (!pattern) {
    err() << "vantorim-cli id3: --from-name: " << why << '\n';
    return support::kExitRefused;
  }
  // Preview splits only the name part of each path and prints the fields; no file is read or
  // written.
  if (preview) {
    QJsonArray rows;
    for (const QString& f : files) {
      const NameFields n = fieldsFromName(splitPath(f).name, pattern->codes, pattern->cutOff);
      if (json) {
        rows.append(QJsonObject{{"file", f}, {"artist", n.artist}, {"title", n.title}, {"album", n.album},
                                {"track", n.track}, {"year", n.year}});
      } else {
        out() << f << "\n  artist '" << n.artist << "', title '" << n.title << "', album '" << n.album << "', track "
              << n.track << ", year '" << n.year << "'\n";
      }
    }
    if (json) support::printJson({{"files", rows}});
    return support::kExitOk;
  }
  const vantorim::platform::CancelSignals stopSignals;
  vantorim::common::RunHooks hooks;
  hooks.cancel = stopSignals.flag();
  // The pattern's codes and cut-off sign pass through, together with the same genre and comment
  // for every file.
  const TagWriteResult r = writeTagsFromNames(files, {pattern->codes, pattern->cutOff, genre, comment}, hooks);
  // A refused file is a failure of the run: it did not get its tag.
  if (json) {
    QJsonArray failures, refused;
    for (const vantorim::common::ItemFailure& f : r.failures) failures.append(QJsonObject{{"file", f.oldPath}, {"reason", f.reason}});
    for (const vantorim::common::ItemFailure& f : r.refused) refused.append(QJsonObject{{"file", f.oldPath}, {"reason", f.reason}});
    support::printJson({{"written", double(r.written)}, {"failed", double(r.failed())}, {"refused", refused},
                        {"failures", failures}, {"cancelled", r.cancelled}});
  } else {
    for (const vantorim::common::ItemFailure& f : r.refused) err() << "refused: " << f.oldPath << ": " << f.reason << '\n';
    for (const vantorim::common::ItemFailure& f : r.failures) err() << "failed: " << f.oldPath << ": " << f.reason << '\n';
    err() << r.written << " tags written, " << r.failed() << " failed";
    // Files skipped as not MPEG audio or with an unreadable tag are named "refused" in the summary
    // line.
    if (r.skipped > 0) err() << " (" << r.skipped << " refused: not MPEG audio or tag unreadable)";
    err() << (r.cancelled ? ", cancelled" : "") << '\n';
  }
  // A cancelled run exits with its signal's status, or 130 when none is reported.
  if (r.cancelled) return stopSignals.exitStatus() ? stopSignals.exitStatus() : 130;
  return r.failed() == 0 ? support::kExitOk : support::kExitSomeFailed;
}

// --sort-into: the files into one folder per artist below `target`, logged for --undo.
int runSortInto(const QStringList& files, const QString& target, bool copy, const QString& logPath, bool preview,
                bool json) {
  using namespace vantorim::fileops;
  // The target must already be a folder; the caller has made its path absolute.
  if (!QFileInfo(target).isDir()) {
    err() << "vantorim-cli id3: --sort-into needs an existing folder: " << target << '\n';
    return support::kExitRefused;
  }
  // The same plan serves preview and run; withoutArtist counts files that stay where they are.
  const ArtistSortPlan plan = planArtistSort(files, target);
  // Preview lists each planned move and exits 0; nothing is moved and nothing is logged.
  if (preview) {
    for (const SortItem& i : plan.plan.items) out() << i.source << "  ->  " << i.target << '\n';
    err() << plan.withoutArtist << " files without an artist stay where they are\n";
    return support::kExitOk;
  }
  const vantorim::platform::CancelSignals stopSignals;
  vantorim::common::RunHooks hooks;
  hooks.cancel = stopSignals.flag();
  const SortOutcome r = runSort(plan.plan, copy, logPath, hooks);
  // A refused plan or a log that refused the run means nothing was moved, and the command exits as
  // refused.
  if (r.refused || r.logRefused) {
    err() << "vantorim-cli id3: " << (r.refused ? r.refusal : r.logError) << "; nothing was moved\n";
    return support::kExitRefused;
  }
  // A stop by the log gets its own message. Otherwise an incomplete log is reported only for a
  // move run that did something, since a copy cannot be undone and an empty run has nothing on
  // record.
  if (r.stoppedByLog)
    err() << "vantorim-cli id3: stopped, the record could not be written (" << r.logError
          << "); every file moved before is on record" << (r.undoPossible ? ", undo with --undo" : "") << '\n';
  else if (!r.logWritten && !copy && r.done > 0)
    err() << "the log " << logPath << " could not be completed (" << r.logError << ")"
          << (r.undoPossible ? "; every move is on record, undo with --undo" : "; the sort cannot be undone") << '\n';
  if (json) {
    QJsonArray failures;
    for (const vantorim::common::ItemFailure& f : r.failures)
      failures.append(QJsonObject{{"old", f.oldPath}, {"new", f.newPath}, {"reason", f.reason}});
    support::printJson({{"done", double(r.done)}, {"withoutArtist", double(plan.withoutArtist)},
                        {"failures", failures}, {"log", logPath}, {"logWritten", r.logWritten},
                        {"cancelled", r.cancelled}, {"stoppedByLog", r.stoppedByLog}, {"undoPossible", r.undoPossible}});
  } else {
    for (const vantorim::common::ItemFailure& f : r.failures)
      err() << "failed: " << f.oldPath << " -> " << f.newPath << ": " << f.reason << '\n';
    err() << r.done << (copy ? " copied, " : " moved, ") << plan.withoutArtist << " without artist, "
          << r.failures.size() << " failed" << (r.cancelled ? ", cancelled" : "")
          << (r.undoPossible ? "; undo with --undo" : copy ? "; cannot be undone" : "") << '\n';
  }
  if (r.cancelled) return stopSignals.exitStatus() ? stopSignals.exitStatus() : 130;
  // Exit 0 needs no failures, no stop by the log, and either a written log or nothing done. For
  // example, 5 files moved with an unwritten log gives kExitSomeFailed.
  return r.failures.isEmpty() && !r.stoppedByLog && (r.logWritten || r.done == 0) ? support::kExitOk
                                                                                   : support::kExitSomeFailed;
}

int runUndo(const QString& logPath, bool json) {
  // Undo reads the given log; "artist" is passed on to reportSortUndo.
  return support::reportSortUndo("id3", logPath, vantorim::fileops::undoSort(logPath), json, "artist");
}

// Parses the options and refuses more than one action. --undo is handled before any file check.
// Then the files go to --from-name or --sort-into, or else each file's tag is shown, after writing
// the --set fields if given.
int runId3(const QStringList& args) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Shows the ID3 version 1 tag (the last 128 bytes) of MP3 files. With --set the\n"
      "given fields are written: an existing tag is replaced in place, a file without\n"
      "a tag gets one appended; nothing else in the file changes.\n\n"
      "--from-name PATTERN takes the tags from the file names: PATTERN names the data\n"
      "fields (album, artist, title, track, year) joined by the cut-off sign, e.g.\n"
      "artist-track-title gives Queen-05-Innuendo.mp3 the artist Queen, track 5 and\n"
      "title Innuendo (version 1.1 tag). Files whose first frames are not MPEG audio\n"
      "frames are refused and count as failed.\n\n"
      "--sort-into DIR moves the files into one folder per artist below DIR (files\n"
      "without an artist stay); no file is replaced, the moves are written to the\n"
      "operation log and --undo moves them back and removes the artist folders the\n"
      "sort created, when empty.\n\n"
      "Examples:\n"
      "  vantorim-cli id3 --from-name artist-track-title --genre Rock *.mp3\n"
      "  vantorim-cli id3 --sort-into ~/Music/Sorted *.mp3\n"
      "  vantorim-cli id3 --undo");
  parser.addPositionalArgument("FILE", "MP3 file (several allowed).", "[FILE...]");
  const QCommandLineOption set("set",
                               "Write fields, e.g. title=Song,artist=Band,track=3,genre=Rock "
                               "(keys: title, artist, album, year, comment, track, genre).",
                               "FIELDS");
  const QCommandLineOption json("json", "Print the result as JSON.");
  const QCommandLineOption force("force",
                                 "With --set, also write to files that do not look like MPEG audio.");
  const QCommandLineOption fromName("from-name", "Write the tags the file names give (see above).", "PATTERN");
  const QCommandLineOption genre("genre", "With --from-name: the genre of every tag.", "GENRE");
  const QCommandLineOption comment("comment", "With --from-name: the comment of every tag.", "TEXT");
  const QCommandLineOption sortInto("sort-into", "Move the files into artist folders below DIR.", "DIR");
  const QCommandLineOption copy("copy", "With --sort-into: copy instead of move (cannot be undone).");
  const QCommandLineOption preview("preview", "With --from-name or --sort-into: only show what would be done.");
  const QCommandLineOption log("log", "Operation log file (default: the program's log).", "FILE");
  const QCommandLineOption undo("undo", "Move the files of the last --sort-into back.");
  parser.addOptions({set, json, force, fromName, genre, comment, sortInto, copy, preview, log, undo});
  if (auto rc = support::parseArguments(parser, "id3", args)) return *rc;
  // Counts the action options; with none set, the tags are only shown.
  const int actions = int(parser.isSet(set)) + int(parser.isSet(fromName)) + int(parser.isSet(sortInto)) +
                      int(parser.isSet(undo));
  if (actions > 1) {
    err() << "vantorim-cli id3: --set, --from-name, --sort-into and --undo exclude each other\n";
    return support::kExitRefused;
  }
  // The same log path serves a sort run and a later --undo.
  const QString logPath = parser.isSet(log) ? support::absolutePath(parser.value(log))
                                            : support::storedChoices().protocolPath();
  // --undo is handled before the file check, so it needs no FILE argument.
  if (parser.isSet(undo)) return runUndo(logPath, parser.isSet(json));
  if (parser.positionalArguments().isEmpty()) {
    err() << "vantorim-cli id3: give MP3 files; see --help\n";
    return support::kExitRefused;
  }
  if (!support::existingPaths(parser.positionalArguments(), "id3")) return 2;
  QStringList files;
  // The absolute paths are used by --from-name and --sort-into; the show and --set loop below uses
  // the arguments as given.
  for (const QString& f : parser.positionalArguments()) files << support::absolutePath(f);
  if (parser.isSet(fromName))
    return runFromName(files, parser.value(fromName), parser.value(genre), parser.value(comment),
                       parser.isSet(preview), parser.isSet(json));
  if (parser.isSet(sortInto))
    return runSortInto(files, support::absolutePath(parser.value(sortInto)), parser.isSet(copy), logPath,
                       parser.isSet(preview), parser.isSet(json));
  std::vector<std::pair<QString, QString>> assignments;
  if (parser.isSet(set)) {
    auto a = parseAssignments(parser.value(set));
    // parseAssignments has already printed its error, so this only sets the exit status.
    if (!a) return 2;
    assignments = *a;
  }
  int rc = 0;
  QJsonArray results;
  for (const QString& path : parser.positionalArguments()) {
    TID3Tag tag;
    // The MPEG audio check runs only when --set writes and --force is absent; only showing a tag
    // never checks.
    const vantorim::formats::MpegAudioCheck audio =
        assignments.empty() || parser.isSet(force) ? vantorim::formats::MpegAudioCheck{true, {}}
                                                   : vantorim::formats::checkMpegAudio(path);
    // A file that fails the check is reported and sets rc to 2, and the loop goes on with the next
    // file.
    if (!audio.audio) {
      const QString why =
          QStringLiteral("%1 %2; nothing written, use --force to write the tag anyway").arg(path, audio.why);
      vantorim::cli::err() << "vantorim-cli id3: " << why << '\n';
      rc = 2;
      if (parser.isSet(json)) results.append(QJsonObject{{"file", path}, {"error", why}});
      continue;
    }
    // ok and why come from setFileName and tag.error() for this path.
    bool ok = tag.setFileName(path);
    QString why = tag.error();
    // The fields are applied in the given order and the tag is written as a run. It is then read
    // back, so the output shows what the file now holds. A failed write reports written.error
    // instead.
    if (ok && !assignments.empty()) {
      for (const auto& [k, v] : assignments) apply(tag, k, v);
      const vantorim::platform::OpResult written = vantorim::rename::writeTagAsRun(tag);
      ok = written.ok && tag.read();
      why = written.ok ? tag.error() : written.error;
    }
    if (!ok) {
      vantorim::cli::err() << "vantorim-cli id3: " << why << '\n';
      // rc stays 2 once any file fails, while the remaining files are still processed.
      rc = 2;
      if (parser.isSet(json)) results.append(QJsonObject{{"file", path}, {"error", why}});
      continue;
    }
    if (parser.isSet(json)) {
      results.append(toJson(tag));
      continue;
    }
    auto& o = vantorim::cli::out();
    o << path << '\n';
    // In text mode a file without a tag gets a note; JSON reports tagPresent false instead.
    if (!tag.tagPresent()) {
      o << "  no ID3v1 tag\n";
      continue;
    }
    o << "  Version: " << (tag.noTrack() ? "1.0" : "1.1") << '\n'
      << "  Title:   " << tag.title() << '\n'
      << "  Artist:  " << tag.artist() << '\n'
      << "  Album:   " << tag.album() << '\n'
      << "  Year:    " << tag.year() << '\n'
      << "  Comment: " << tag.comment() << '\n'
      << "  Track:   " << tag.track() << '\n'
      << "  Genre:   " << tag.genre() << '\n';
  }
  // JSON results are gathered across all files and printed as one object after the loop.
  if (parser.isSet(json)) support::printJson({{"files", results}});
  return rc;
}

[[maybe_unused]] const bool registered = vantorim::cli::registerCommand(
    {"id3", "show or write the ID3 version 1 tags of MP3 files", &runId3});

}  // namespace

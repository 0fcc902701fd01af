// vantorim-cli rename: the file rename engine from the command line.

#include "CliSupport.h"
#include "CommandRegistry.h"

#include "core/app/Settings.h"
#include "core/common/NaturalOrder.h"
#include "core/common/Parallel.h"
#include "core/platform/CancelSignals.h"
#include "core/platform/DirectoryWalker.h"
#include "core/platform/NativePath.h"
#include "core/platform/Terminal.h"
#include "core/rename/Gathering.h"
#include "core/rename/GeneralRules.h"
#include "core/rename/NameDiff.h"
#include "core/rename/NameFunctions.h"
#include "core/rename/NameText.h"
#include "core/rename/RenameRecipe.h"
#include "core/rename/RenameRun.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringEncoder>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <system_error>
#include <thread>
#include <string>
#include <string_view>
#include <vector>

using namespace vantorim::rename;
using vantorim::cli::err;
using vantorim::cli::out;
namespace support = vantorim::cli::support;

namespace {

// Implements the rename subcommand: it reads the options into rename parameters and a placement,
// gathers the files, has the rename engine build the new names, plans the run, and then prints a
// preview or carries the plan out. A RenameCommand holds one run; exec calls readParameters,
// readDiffOptions, gatherRequest and buildNewNames in that order and stops at the first one that
// returns an exit status, then calls printPreview or execute. Later steps read the members that
// earlier steps fill (p, placement, req, folderListing, lists, takenSources, run, plan), so the
// order cannot change. When a single folder is given, filesOf lists it here in natural order and
// passes its full listing on to the planner. --undo skips all of this and only plays the log back.
bool isFolder(const QString& path) {
  return vantorim::platform::statPathFollowingLinks(path).kind == vantorim::platform::EntryKind::Folder;
}

// The value named on the command line; an unknown name is told with the known ones.
template <typename E>
std::optional<E> pick(const QString& text, const char* what) {
  // optionFromName yields an empty optional for a name it does not know; this helper only adds the
  // message, and the caller chooses the exit status.
  if (const auto v = optionFromName<E>(text)) return v;
  err() << "vantorim-cli rename: unknown " << what << " '" << text << "' (one of " << optionNames<E>() << ")\n";
  // readParameters evaluates all its picks before it checks any of them, so every unknown name on
  // one command line is reported in a single run.
  return std::nullopt;
}

// Both bounds are inclusive. toInt fails on empty text, on non-digits and on values outside int,
// and all of these get the same message. For example, --digits 0 with lo 1 is refused, and --step
// 1000 is accepted.
std::optional<int> number(const QString& text, int lo, int hi, const char* what) {
  bool ok = false;
  const int v = text.toInt(&ok);
  if (!ok || v < lo || v > hi) {
    err() << "vantorim-cli rename: " << what << " must be a number from " << lo << " to " << hi << ", not '"
          << text << "'\n";
    return std::nullopt;
  }
  return v;
}

// The files of one folder (links to files too), in the natural order the
// explorer list shows them (Bild9 before Bild10). Read with one directory
// listing and no status call per plain file; names stay bytes until they are
// sorted, and each becomes a path once. `listing` gets every name of the
// folder (folders and the rest too) when it was read whole, so that the plan
// need not read it again.
vantorim::common::PathList filesOf(const QString& folder,
                                   std::shared_ptr<const vantorim::platform::FolderNames>& listing) {
  // Every path appended below shares this prefix, and the FolderNames listing is built for the
  // same prefix.
  const QString prefix = vantorim::platform::DirectoryWalker::folderPath(folder);
  auto allNames = std::make_shared<vantorim::platform::FolderNames>(prefix);
  // Cleared by any walk error. A partial listing is never handed on, so the planner then reads the
  // folder itself.
  bool complete = true;
  std::vector<char> names;
  // All names are packed into the one byte buffer 'names'; each span gives a name's offset and
  // length in it, which avoids one allocation per name.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> spans;  // offset, length
  vantorim::platform::WalkOptions options;
  options.recursive = false;
  vantorim::platform::DirectoryWalker walker(options);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> others;  // names of folders and the rest
  walker.onEntry = [&](const vantorim::platform::WalkEntry& e) {
    const char* raw = e.rawName();
    const std::size_t len = std::strlen(raw);
    // A link counts as a file only when its target is a file. Links to folders, and all other
    // entries, go to 'others' and appear only in the listing.
    const bool file = e.isFile() || (e.isSymlink() && e.targetKind() == vantorim::platform::EntryKind::File);
    (file ? spans : others).emplace_back(std::uint32_t(names.size()), std::uint32_t(len));
    names.insert(names.end(), raw, raw + len);
    return false;
  };
  walker.onError = [&](const QString&, const QString&) { complete = false; };
  // walk() runs before 'complete' is read, so errors reported through onError during the walk are
  // counted along with walk's own result.
  complete = walker.walk(folder) && complete;
  // A large folder keeps the cores busy: its listing for the plan is made
  // beside the sort, and its paths are written in slices.
  const bool large = spans.size() >= 8192;
  std::thread listingMaker;
  // Captures by reference and fills allNames from the same buffer and spans that the sort reads.
  const auto makeListing = [&] {
    allNames->reserve(spans.size() + others.size());
    allNames->addAll(names.data(), spans);
    allNames->addAll(names.data(), others);
  };
  if (complete && large) {
    try {
      // std::thread throws std::system_error when no thread can be started.
      listingMaker = std::thread(makeListing);
    } catch (const std::system_error&) {
      // Runs on this thread instead, before the sort, so the result is the same.
      makeListing();  // no thread to be had: made here, only later
    }
  } else if (complete) {
    makeListing();
  }
  const char* base = names.data();
  // 'order' is a permutation of indexes into spans. For Bild10 read before Bild9, order is {1, 0}.
  const std::vector<std::uint32_t> order = vantorim::common::naturalOrder(base, spans);
  // The listing thread writes allNames, so it must be joined before allNames is moved out.
  if (listingMaker.joinable()) listingMaker.join();
  // When the walk was incomplete, 'listing' is left untouched and the caller's pointer stays as it
  // was.
  if (complete) listing = std::move(allNames);
  // The folder is held once; each name goes in as it is read.
  vantorim::common::PathList paths;
  paths.reserve(qsizetype(order.size()));
  // One buffer reused for every ASCII name, so these names cost no allocation of their own.
  QString text;
  // The names are taken in sorted order, far from the order they were read
  // in: what comes a few names later is asked for ahead (first where its
  // name lies, then the name itself).
  constexpr std::size_t kSpanAhead = 32, kNameAhead = 16;
  // __builtin_prefetch is only a hint. The span is fetched further ahead than the name because the
  // name's address is read from the span.
  for (std::size_t at = 0; at < order.size(); ++at) {
    if (at + kSpanAhead < order.size()) __builtin_prefetch(&spans[order[at + kSpanAhead]]);
    if (at + kNameAhead < order.size()) __builtin_prefetch(base + spans[order[at + kNameAhead]].first);
    const std::uint32_t k = order[at];
    const char* name = base + spans[k].first;
    const auto length = qsizetype(spans[k].second);
    // Any byte of 0x80 or above sends the whole name through pathFromNative, which handles
    // multi-byte and non-UTF-8 names.
    if (std::all_of(name, name + length, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
      text.resize(length);  // a name of ASCII characters: one character a byte
      QChar* to = text.data();
      // Below 0x80, Latin-1 and UTF-8 agree, so each byte maps straight to one QChar.
      for (qsizetype j = 0; j < length; ++j) to[j] = QLatin1Char(name[j]);
      paths.append(prefix, text);
    } else {
      paths.append(prefix, vantorim::platform::pathFromNative(name, length));
    }
  }
  return paths;
}

// The ordered list of files: one path per line (LF or CR LF), read as bytes so
// that names which are not UTF-8 reach the run unchanged; relative paths are
// taken from the current folder. "-" reads standard input.
std::optional<QStringList> readFileList(const QString& source) {
  QFile file;
  // The comma operator sets the file name and then opens the file. Standard input is opened
  // through its FILE handle instead.
  const bool ok = source == QLatin1String("-") ? file.open(stdin, QIODevice::ReadOnly)
                                                : (file.setFileName(source), file.open(QIODevice::ReadOnly));
  if (!ok) {
    err() << "vantorim-cli rename: cannot read the list " << source << ": " << file.errorString() << '\n';
    return std::nullopt;
  }
  QStringList paths;
  // The whole input is read into memory at once. Splitting on '\n' leaves an empty last piece
  // after a final newline, and that piece is skipped below.
  for (QByteArray line : file.readAll().split('\n')) {
    if (line.endsWith('\r')) line.chop(1);
    // Blank lines are dropped. Lines are kept in the order given, and duplicates are not removed.
    if (line.isEmpty()) continue;
    const QString path = vantorim::platform::pathFromNative(line);
    // Absolute paths are only cleaned. A relative line such as "a.txt" is resolved against the
    // current folder when the list is read.
    paths << (QDir::isAbsolutePath(path) ? QDir::cleanPath(path) : QDir::current().absoluteFilePath(path));
  }
  return paths;
}

// The help text of the command.
constexpr const char* kDescription =
      "Builds new names for files and renames, moves or copies them; never replaces a file.\n"
      "Renames and moves are written to the operation log, which --undo reads back.\n\n"
      "Modes: number (counter), letters (letter index), complete (base name + existing name),\n"
      "replace, insert, cut, case, shorten, extension, date, taken (date a photo was taken).\n\n"
      "Examples:\n"
      "  vantorim-cli rename --mode number --base Bild --digits 3 --start 1 --preview *.jpg\n"
      "  vantorim-cli rename -r --filter '*.mp3|*.mp+' --mode case --case words Music\n"
      "  vantorim-cli rename --functions '<N:ZSA3:SZU>' --preview Photos\n"
      "  ls *.mp3 | vantorim-cli rename --list - --mode number --base Track --digits 2 --start 1\n"
      "  vantorim-cli rename --library libvantorim_umlauts.so --preview *.txt\n"
      "  vantorim-cli rename --mp3 track-artist-title --preview Music\n"
      "  vantorim-cli rename --ttf --preview Fonts\n"
      "  vantorim-cli rename --mode case --case upper --preview --diff *.txt\n"
      "  vantorim-cli rename --mode taken --pattern '{YYYY}{MM}{DD}_{hh}{mm}{ss}_{model}' \\\n"
      "      --correct 'Canon EOS 40D=+00:03:12' --preview Photos\n"
      "  vantorim-cli rename --undo\n\n"
      "MP3 (--mp3 FORM) names files after their ID3 version 1 tags: artist and title joined by\n"
      "' - ', 'Unbekannt' for a missing artist, a running number for a missing title; the track\n"
      "forms name only files with a track number. Special characters are removed, the name\n"
      "ends in .mp3, and equal names get _1, _2 before the extension. Files without a usable\n"
      "tag keep their names. TTF (--ttf) names fonts after their full name + .ttf.\n\n"
      "Functions (--functions, applied to the name without extension, in order):\n"
      "  :ZSAx pad numbers to x digits, :ZEDa;b replace a by b, :SZE remove special characters,\n"
      "  :SZU replace umlauts, :LFA trim spaces, :LVG space before capitals, :LVZc space before c.\n"
      "Libraries (--library) are loaded from the program folder, the folder of the shipped\n"
      "libraries (lib/<multiarch>/vantorim/plugins) and $XDG_DATA_HOME/Belvantic/Vantorim/plugins\n"
      "only.\n\n"
      "--diff marks the changes in each new name: on a terminal what came in is green and\n"
      "underlined, what went out red and struck through (before what replaced it); without\n"
      "colour (--color=never, output to a file or pipe, NO_COLOR set) as [-went-]{+came+}.\n"
      "A case change counts as a change; a letter keeps its accents and an emoji is never cut.\n\n"
      "Taken (--mode taken) names pictures after the EXIF time their original was taken\n"
      "(sub-seconds for bursts; the offset from UTC, when every picture has one, for the\n"
      "order) and the camera. --pattern placeholders: {YYYY} {YY} {MM} {DD} {hh} {mm} {ss},\n"
      "{sub} (sub-seconds), {make}, {model}, {n} {nn} {nnn}... (counter in time order, from 1);\n"
      "the extension is kept. --correct 'MODEL=+hh:mm:ss' (or 'MODEL +hh:mm:ss', - for a\n"
      "clock ahead; may be repeated) shifts one camera's times before the pictures are\n"
      "ordered, so the photos of several cameras merge into one time order. Files without\n"
      "the time: --fallback file-time (their last change) or leave (they keep their names).\n"
      "Names that come out equal get _1, _2 in time order. The preview shows where each\n"
      "name came from. --taken-order puts the number and letter modes in that time order.\n\n"
      "A folder's files are taken in natural order (Bild9 before Bild10), as the window\n"
      "lists them. Names are printed with their real bytes; in JSON a byte of a name that\n"
      "is not valid UTF-8 is written as the escape \\udc80..\\udcff.";

// One run of the command: its options, what it read and built, and the steps
// from the options to the names, the preview and the run. Each step returns
// the exit status when the command ends there.
class RenameCommand {
public:
  // Runs the steps in order and returns the process exit status. Each object is meant for a single
  // call.
  int exec(const QStringList& args);

private:
  // Turns option values into p and placement. It returns 2 or kExitRefused on a bad value.
  std::optional<int> readParameters();
  std::optional<int> readDiffOptions();
  // Decides where the files come from and fills req, and for a single folder also folderListing.
  std::optional<int> gatherRequest();
  // Gathers the files, builds the names and the plan. It ends the command on engine errors.
  std::optional<int> buildNewNames();
  int printPreview();
  int execute();

  // Declared before the options. Members are initialised in declaration order, and the parser only
  // learns the options when exec adds them.
  QCommandLineParser parser;
  const QCommandLineOption functions = QCommandLineOption("functions", "Rename with a chain of functions such as '<N:ZSA3:SZU>'.", "EXPR");
  const QCommandLineOption library = QCommandLineOption("library", "Rename with an external renaming library (file name).", "NAME");
  const QCommandLineOption mp3 = QCommandLineOption("mp3", "Rename MP3 files after their tags: " + optionNames<Mp3NameForm>() + ".", "FORM");
  const QCommandLineOption ttf = QCommandLineOption("ttf", "Rename TrueType fonts after their full names.");
  const QCommandLineOption list = QCommandLineOption("list", "Rename the files listed in FILE (one path a line; - for standard input), in that order.", "FILE");
  // Defaults to "number" when --mode is not given.
  const QCommandLineOption mode = QCommandLineOption("mode", "Rename mode: " + optionNames<GeneralMode>() + " (or 0-9, 11).", "MODE", "number");
  const QCommandLineOption recursive = QCommandLineOption({"r", "recursive"}, "Walk the given folder and its sub-folders.");
  const QCommandLineOption filter = QCommandLineOption("filter", "File patterns for -r, separated by '|'.", "PATTERNS", "*.*");
  const QCommandLineOption logical = QCommandLineOption("logical-sort", "Number and letter modes: order by the first number in the names.");
  const QCommandLineOption takenOrder = QCommandLineOption("taken-order", "Number and letter modes: order by the time the photos were taken (--correct applies).");
  // The default pattern is the one TakenParams starts with, so the command line and the engine
  // agree when --pattern is left out.
  const QCommandLineOption pattern = QCommandLineOption("pattern", "Taken: name pattern (see above).", "PATTERN",
                                   TakenParams{}.pattern);
  const QCommandLineOption correct = QCommandLineOption("correct", "Taken: clock correction of one camera, MODEL=+hh:mm:ss (repeatable).",
                                   "CORRECTION");
  const QCommandLineOption fallback = QCommandLineOption("fallback", "Taken, files without the time: " + optionNames<TakenFallback>() + ".",
                                    "KIND", "file-time");
  const QCommandLineOption base = QCommandLineOption("base", "Base name (number, letters, complete).", "TEXT");
  const QCommandLineOption digits = QCommandLineOption("digits", "Counter digits 1-9.", "N", "1");
  const QCommandLineOption start = QCommandLineOption("start", "Counter start value.", "N", "0");
  const QCommandLineOption step = QCommandLineOption("step", "Counter step 1-1000.", "N", "1");
  const QCommandLineOption letters = QCommandLineOption("letters", "Letter start value.", "TEXT", "a");
  const QCommandLineOption extCase = QCommandLineOption("ext-case", "Counter modes: extension " + optionNames<ExtensionCase>() + ".", "CASE", "keep");
  const QCommandLineOption indexAt = QCommandLineOption("index-at", "Counter place: " + optionNames<IndexPlace>() + ".", "PLACE", "end");
  const QCommandLineOption complete = QCommandLineOption("complete", "Complete mode, before the name: " + optionNames<CompleteVariant>() + ".", "KIND", "base");
  const QCommandLineOption search = QCommandLineOption("search", "Replace: text to look for (exact case).", "TEXT");
  const QCommandLineOption replace = QCommandLineOption("replace", "Replace: new text.", "TEXT");
  const QCommandLineOption text = QCommandLineOption("text", "Insert: text to insert.", "TEXT");
  const QCommandLineOption position = QCommandLineOption("position", "Insert and cut: position 0-255.", "N", "0");
  const QCommandLineOption count = QCommandLineOption("count", "Cut and shorten: number of characters 0-255.", "N", "0");
  const QCommandLineOption fromEnd = QCommandLineOption("from-end", "Insert, cut, shorten: count from the end of the name.");
  const QCommandLineOption caseKind = QCommandLineOption("case", "Case: " + optionNames<CaseKind>() + ".", "KIND", "capitalize");
  const QCommandLineOption applyTo = QCommandLineOption("apply-to", "Case: " + optionNames<CasePart>() + "; shorten to: " + optionNames<ShortenPart>() + ".", "PART", "name");
  const QCommandLineOption shortenKind = QCommandLineOption("shorten", "Shorten: " + optionNames<ShortenKind>() + ".", "KIND", "by");
  const QCommandLineOption oldExt = QCommandLineOption("old-ext", "Extension: old extension as *.ext.", "PATTERN");
  const QCommandLineOption newExt = QCommandLineOption("new-ext", "Extension: new extension as *.ext.", "PATTERN");
  const QCommandLineOption allExt = QCommandLineOption("all-ext", "Extension: change the extension of every file.");
  const QCommandLineOption dateSource = QCommandLineOption("date-source", "Date: " + optionNames<DateSource>() + ".", "SOURCE", "created");
  const QCommandLineOption ownDate = QCommandLineOption("date", "Date: own date as DD/MM/YYYY (MM/DD/YYYY with --mdy).", "DATE");
  const QCommandLineOption mdy = QCommandLineOption("mdy", "Date: the own date is month first.");
  const QCommandLineOption ownTime = QCommandLineOption("time", "Date: own time text.", "TIME");
  const QCommandLineOption arrange = QCommandLineOption("arrange", "Date: " + optionNames<DateArrangement>() + ".", "KIND", "date");
  const QCommandLineOption order = QCommandLineOption("order", "Date: " + optionNames<DateOrder>() + ".", "ORDER", "dmy");
  const QCommandLineOption place = QCommandLineOption("place", "Date, placed against the name: " + optionNames<DatePlacement>() + ".", "PLACE", "before");
  const QCommandLineOption target = QCommandLineOption("target", "In place or into --dest: " + optionNames<TargetMode>() + ".", "KIND", "rename");
  const QCommandLineOption dest = QCommandLineOption("dest", "Destination folder for move and copy.", "DIR");
  const QCommandLineOption preview = QCommandLineOption("preview", "Only print old and new names side by side.");
  const QCommandLineOption diff = QCommandLineOption("diff", "With --preview: mark in each new name what changed against the old one.");
  const QCommandLineOption color = QCommandLineOption("color", "With --diff: colour auto (when standard output is a terminal), always or never.",
                                 "WHEN", "auto");
  const QCommandLineOption log = QCommandLineOption("log", "Operation log file (default: the program's log).", "FILE");
  const QCommandLineOption undo = QCommandLineOption("undo", "Rename the files of the log back.");
  const QCommandLineOption json = QCommandLineOption("json", "Print the result as JSON.");
  // Added to the parser on its own in exec, after the other options.
  const QCommandLineOption quiet = support::quietOption();

  // Absolute before use, and the same path goes into the run, the undo call and every message.
  QString logPath;
  GeneralParams p;
  Placement placement;
  bool colored = false;
  // Set only by gatherRequest, and only when --mp3 names a known form. buildNewNames reads it to
  // choose the MP3 recipe.
  std::optional<Mp3NameForm> mp3Form;
  GatherRequest req;
  // Non-null only when a single folder was listed whole. buildNewNames moves it into the run
  // request.
  std::shared_ptr<const vantorim::platform::FolderNames> folderListing;
  NameLists lists;
  RenameRecipe recipe;
  // Files the engine could not name. They keep their names, and they turn both the preview's and
  // the run's exit status into kExitSomeFailed.
  qsizetype nameFailures = 0;
  // Keyed by full old path. It stays empty unless the engine returns sources, and an empty map
  // hides the source column in the preview.
  QHash<QString, NameSource> takenSources;  // mode taken: where each name came from
  RunRequest run;
  // Computed for both preview and run, so the preview shows exactly the conflicts that a run would
  // refuse.
  RenamePlan plan;
};

int RenameCommand::exec(const QStringList& args) {
  // kDescription is plain UTF-8 text.
  parser.setApplicationDescription(QString::fromUtf8(kDescription));
  parser.addPositionalArgument("PATH", "Files; or one folder (its files; with -r the whole tree).", "PATH...");
  parser.addOptions({mode, recursive, filter, logical, takenOrder, pattern, correct, fallback, base, digits, start, step, letters, extCase, indexAt,
                     complete, search, replace, text, position, count, fromEnd, caseKind, applyTo, shortenKind,
                     oldExt, newExt, allExt, dateSource, ownDate, mdy, ownTime, arrange, order, place, target, dest,
                     preview, diff, color, log, undo, json, functions, library, list, mp3, ttf});
  parser.addOption(quiet);
  // A returned value (help shown, or bad arguments) ends the command with that status before
  // anything else runs.
  if (const auto done = vantorim::cli::support::parseArguments(parser, "rename", args)) return *done;
  // The program's own log, so that the program can undo what this command did and back.
  // Relative paths are made absolute before they can reach the log.
  logPath = parser.isSet(log) ? support::absolutePath(parser.value(log)) : support::storedChoices().protocolPath();

  // --undo is handled before any other option is checked, so an invalid --mode or missing files do
  // not stop an undo.
  if (parser.isSet(undo)) {
    return support::reportLogUndo("rename", logPath, undoRename(logPath), parser.isSet(json));
  }

  // Pointers to member functions, called in this order; the first step that returns a status ends
  // exec.
  for (const auto stage : {&RenameCommand::readParameters, &RenameCommand::readDiffOptions,
                           &RenameCommand::gatherRequest, &RenameCommand::buildNewNames})
    if (const std::optional<int> status = (this->*stage)()) return *status;
  return parser.isSet(preview) ? printPreview() : execute();
}

std::optional<int> RenameCommand::readParameters() {
  // Every value is parsed before any is checked, so each bad one prints its own message.
  const auto m = pick<GeneralMode>(parser.value(mode), "mode");
  const auto d = number(parser.value(digits), 1, 9, "--digits");
  const auto st = number(parser.value(step), 1, 1000, "--step");
  const auto pos = number(parser.value(position), 0, 255, "--position");
  const auto cnt = number(parser.value(count), 0, 255, "--count");
  const auto ec = pick<ExtensionCase>(parser.value(extCase), "--ext-case");
  const auto ia = pick<IndexPlace>(parser.value(indexAt), "--index-at");
  const auto cv = pick<CompleteVariant>(parser.value(complete), "--complete");
  const auto ck = pick<CaseKind>(parser.value(caseKind), "--case");
  const auto sk = pick<ShortenKind>(parser.value(shortenKind), "--shorten");
  const auto ds = pick<DateSource>(parser.value(dateSource), "--date-source");
  const auto ar = pick<DateArrangement>(parser.value(arrange), "--arrange");
  const auto od = pick<DateOrder>(parser.value(order), "--order");
  const auto pl = pick<DatePlacement>(parser.value(place), "--place");
  const auto tg = pick<TargetMode>(parser.value(target), "--target");
  const auto fb = pick<TakenFallback>(parser.value(fallback), "--fallback");
  // The fallback is checked before the corrections are read. The other bad values reach the shared
  // check further down only after the --correct and --taken-order checks, so those can end the
  // command first with kExitRefused.
  if (!fb) return 2;
  // --correct may be repeated. The corrections are appended in command-line order, and the first
  // malformed one ends the command.
  for (const QString& text : parser.values(correct)) {
    const auto c = parseTimeCorrection(text);
    if (!c) {
      err() << "vantorim-cli rename: --correct takes MODEL=+hh:mm:ss (or MODEL +hh:mm:ss), not '" << text << "'\n";
      return support::kExitRefused;
    }
    p.taken.corrections << *c;
  }
  p.taken.pattern = parser.value(pattern);
  p.taken.fallback = *fb;
  p.takenOrder = parser.isSet(takenOrder);
  if (p.takenOrder && parser.isSet(logical)) {
    err() << "vantorim-cli rename: --taken-order and --logical-sort exclude each other\n";
    return support::kExitRefused;
  }
  // Usage errors end with 2 only after every message above has been printed.
  if (!m || !d || !st || !pos || !cnt || !ec || !ia || !cv || !ck || !sk || !ds || !ar || !od || !pl || !tg) return 2;
  // --apply-to serves case (name, ext, both) and shorten to (name, name+ext).
  const QString part = parser.value(applyTo);
  // The same text is tried against both enumerations. A value only one of them knows leaves the
  // other target at Name. For example, "ext" sets the case target and leaves shorten on Name.
  const auto casePart = optionFromName<CasePart>(part);
  const auto shortenPart = optionFromName<ShortenPart>(part);
  if (!casePart && !shortenPart) {
    err() << "vantorim-cli rename: unknown --apply-to '" << part << "' (one of " << optionNames<CasePart>() << ", "
          << optionNames<ShortenPart>() << ")\n";
    return 2;
  }
  p.mode = *m;
  p.logicalSorting = parser.isSet(logical);
  p.baseName = parser.value(base);
  p.digits = *d;
  // Kept as text and not range-checked here, unlike --step and --digits.
  p.startValue = parser.value(start);
  p.step = *st;
  p.startLetters = parser.value(letters);
  p.extensionCase = *ec;
  p.indexPlace = *ia;
  p.completeVariant = *cv;
  p.searchText = parser.value(search);
  p.replacement = parser.value(replace);
  p.insertText = parser.value(text);
  // One --position serves both insert and cut.
  p.insertPosition = p.cutPosition = *pos;
  // --from-end sets the side for insert, cut and shorten together.
  p.insertSide = p.cutSide = p.shortenSide = parser.isSet(fromEnd) ? Side::FromEnd : Side::FromStart;
  // One --count serves both cut and shorten.
  p.cutCount = p.shortenCount = *cnt;
  p.caseKind = *ck;
  p.caseTarget = casePart.value_or(CasePart::Name);
  p.shortenTarget = shortenPart.value_or(ShortenPart::Name);
  p.shortenKind = *sk;
  p.oldExtension = parser.value(oldExt);
  p.newExtension = parser.value(newExt);
  p.changeAllExtensions = parser.isSet(allExt);
  p.dateSource = *ds;
  p.ownDate = parser.value(ownDate);
  p.ownTime = parser.value(ownTime);
  p.dateFormat = parser.isSet(mdy) ? DateFormat::MMDDYYYY : DateFormat::DDMMYYYY;
  p.dateArrangement = *ar;
  p.dateOrder = *od;
  p.datePlacement = *pl;
  // The destination is made absolute here even for rename, where the target does not use it.
  placement = Placement{*tg, support::absolutePath(parser.value(dest))};
  return std::nullopt;
}

std::optional<int> RenameCommand::readDiffOptions() {
  // How a diff is shown; checked before any file is read.
  if (parser.isSet(diff) && !parser.isSet(preview)) {
    err() << "vantorim-cli rename: --diff goes with --preview\n";
    return support::kExitRefused;
  }
  const QString colorWhen = parser.value(color);
  // The match is exact and case-sensitive: "Auto" is refused.
  if (colorWhen != u"auto" && colorWhen != u"always" && colorWhen != u"never") {
    err() << "vantorim-cli rename: --color takes auto, always or never, not '" << colorWhen << "'\n";
    return support::kExitRefused;
  }
  // Colour needs --diff. "always" overrides every test. "auto" needs standard output (descriptor
  // 1) to be a terminal, NO_COLOR unset or empty, and TERM other than "dumb".
  colored = parser.isSet(diff) &&
                       (colorWhen == u"always" ||
                        (colorWhen == u"auto" && vantorim::platform::isTerminal(1) && qEnvironmentVariableIsEmpty("NO_COLOR") &&
                         qgetenv("TERM") != "dumb"));
  return std::nullopt;
}

std::optional<int> RenameCommand::gatherRequest() {
  // Each set flag adds 1, so any two of the four together are refused.
  if (int(parser.isSet(functions)) + int(parser.isSet(library)) + int(parser.isSet(mp3)) + int(parser.isSet(ttf)) > 1) {
    err() << "vantorim-cli rename: --functions, --library, --mp3 and --ttf exclude each other\n";
    return support::kExitRefused;
  }
  // The assignment inside the condition keeps the parsed form in mp3Form for buildNewNames. An
  // unknown form gives exit 2.
  if (parser.isSet(mp3) && !(mp3Form = pick<Mp3NameForm>(parser.value(mp3), "--mp3"))) return 2;
  const QStringList paths = parser.positionalArguments();
  // --list is the whole file set, so it refuses positional paths as well as -r.
  if (parser.isSet(list) && (!paths.isEmpty() || parser.isSet(recursive))) {
    err() << "vantorim-cli rename: --list takes no other files\n";
    return support::kExitRefused;
  }
  // Usage error: with no paths and no list there is nothing to rename.
  if (paths.isEmpty() && !parser.isSet(list)) {
    err() << "vantorim-cli rename: give files or a folder; see --help\n";
    return 2;
  }
  if (parser.isSet(list)) {
    const auto listed = readFileList(parser.value(list));
    if (!listed) return support::kExitRefused;
    req.source = GatherSource::FileList;
    req.fileListAttached = true;
    req.fileList = *listed;
  } else if (parser.isSet(recursive)) {
    // -r takes exactly one argument, and it must be a folder, following links.
    if (paths.size() != 1 || !isFolder(paths.first())) {
      err() << "vantorim-cli rename: -r needs exactly one folder\n";
      return 2;
    }
    req.source = GatherSource::Recursive;
    req.currentFolder = vantorim::platform::absolutePath(paths.first());
    // The default filter "*.*" is split on '|' into the patterns the walk matches.
    req.patterns = splitFilePatterns(parser.value(filter));
  } else if (paths.size() == 1 && isFolder(paths.first()) && !paths.first().endsWith(".zip", Qt::CaseInsensitive)) {
    req.source = GatherSource::FileList;
    req.fileListAttached = true;
    // filesOf also fills folderListing when the folder was read whole.
    req.fileList = filesOf(support::absolutePath(paths.first()), folderListing);
  } else {
    for (const QString& path : paths) {
      // The first missing path ends the command with 2, before any of the given paths is gathered.
      if (!vantorim::platform::statPath(path).ok) {
        err() << "vantorim-cli rename: no such file: ";
        vantorim::cli::writePath(err(), path);
        err() << '\n';
        return 2;
      }
      // Each marked entry carries its absolute path and whether it is a folder, following links.
      req.marked.append({vantorim::platform::absolutePath(path), isFolder(path)});
    }
  }
  return std::nullopt;
}

std::optional<int> RenameCommand::buildNewNames() {
  // Gathering errors end the command with 1, unlike the option errors above.
  GatherResult gathered = gatherFiles(req);
  if (!gathered.ok) {
    err() << "vantorim-cli rename: " << messageText(gathered.message) << '\n';
    return 1;
  }
  lists = std::move(gathered.lists);
  // How the names are made: one recipe, built by the engine.
  recipe.general = p;
  recipe.placement = placement;
  // At most one of these flags is set, as checked in gatherRequest. With none set, the recipe
  // keeps the kind it was constructed with.
  if (parser.isSet(functions)) {
    recipe.kind = RuleKind::Functions;
    recipe.functions = parser.value(functions);
  } else if (mp3Form) {
    recipe.kind = RuleKind::Mp3;
    recipe.mp3Form = *mp3Form;
  } else if (parser.isSet(ttf)) {
    recipe.kind = RuleKind::TrueType;
  } else if (parser.isSet(library)) {
    recipe.kind = RuleKind::Library;
    recipe.library = parser.value(library);
  }
  const RecipeOutcome outcome = buildNames(recipe, lists);
  // An aborting message refuses the whole run. Messages can hold line breaks, which are flattened
  // to keep the error on one line.
  if (isAbort(outcome.message)) {
    err() << "vantorim-cli rename: " << messageText(outcome.message, outcome.messageArg).replace('\n', ' ') << '\n';
    return support::kExitRefused;
  }
  if (outcome.functionError != FunctionError::None) {
    err() << "vantorim-cli rename: " << functionMessageText(outcome.functionError, outcome.functionArg) << '\n';
    return support::kExitRefused;
  }
  // A file that could not be opened stops the command before any plan is made, with
  // kExitSomeFailed rather than a refusal.
  if (!outcome.openError.isEmpty()) {
    err() << "vantorim-cli rename: " << outcome.openError << "; nothing was renamed\n";
    return support::kExitSomeFailed;
  }
  // Any other message is only a warning. The command goes on to plan.
  if (outcome.message != Message::None)
    err() << "vantorim-cli rename: " << messageText(outcome.message, outcome.messageArg).replace('\n', ' ') << '\n';
  // The library error is reported after any warning above, and the command ends before planning.
  if (outcome.libraryError != LibraryError::None) {
    err() << "vantorim-cli rename: " << libraryMessageText(outcome.libraryError, outcome.libraryArg).replace('\n', ' ')
          << " (" << outcome.libraryDetail << ")\n";
    return support::kExitRefused;
  }
  // These files are left out of the renaming but do not stop the others.
  for (const vantorim::common::ItemFailure& f : outcome.failures)
    err() << "failed: " << f.oldPath << ": " << f.reason << "; the file keeps its name\n";
  nameFailures = outcome.failures.size();
  // Pairs old path k with source k. The loop is bounded by both sizes, so a shorter source list,
  // such as an empty one outside taken mode, only fills part of the map or none of it.
  for (qsizetype k = 0; k < lists.oldPaths.size() && k < outcome.sources.size(); ++k)
    takenSources.insert(lists.oldPaths.at(k), outcome.sources.at(k));

  run = runRequestFor(lists, placement, logPath);
  run.makeNamesUnique = recipe.makesNamesUnique();
  // Moves the folder listing in; it stays null when there was no listing. folderListing is empty
  // afterwards.
  run.knownListing = std::move(folderListing);
  plan = planRename(run);

  return std::nullopt;
}

int RenameCommand::printPreview() {
  if (parser.isSet(json)) {
    QJsonArray rows;
    // Each entry gives "old" and "new", plus "diff" with --diff, "conflict" with its reason, and
    // "source" when the engine reported one. The output is always the bracket form, never colour.
    for (const PlannedEntry e : plan.entries) {
      QJsonObject row{{"old", e.oldPath}, {"new", e.newPath}};
      if (parser.isSet(diff)) {
        const QString oldName = fileNameOf(e.oldPath), newName = fileNameOf(e.newPath);
        row["diff"] = markedDiffText(oldName, newName, diffNames(oldName, newName));
      }
      if (e.isConflict()) row["conflict"] = e.reason;
      // Any source other than Taken or FileTime is written as "left".
      if (const auto source = takenSources.constFind(e.oldPath); source != takenSources.cend())
        row["source"] = *source == NameSource::Taken      ? QStringLiteral("taken")
                        : *source == NameSource::FileTime ? QStringLiteral("file-time")
                                                          : QStringLiteral("left");
      rows.append(row);
    }
    vantorim::cli::support::printJsonValue(rows);
  } else {
    // Names are viewed in the plan's lists (held apart from their folders);
    // only a name that holds bytes that are not UTF-8 takes the slower way out.
    const vantorim::common::PathList& olds = plan.entries.oldPaths;
    const vantorim::common::PathList& news = plan.entries.newPaths;
    // Counts UTF-16 units minus one for each surrogate pair, so "a😀" is 3 units and 2 characters.
    auto characters = [](QStringView text) {  // code points, as characterCount counts them
      qsizetype n = text.size();
      for (qsizetype k = 1; k < text.size(); ++k)
        if (text[k].isLowSurrogate() && text[k - 1].isHighSurrogate()) --n;
      return n;
    };
    qsizetype width = 0;
    // The longest old name, in code points, sets the column where "->" starts.
    for (qsizetype i = 0; i < olds.size(); ++i) width = std::max(width, characters(olds.name(i)));
    // The lines go out as bytes through one buffer: a name that holds bytes
    // that are not UTF-8 is written with them, as writePath() does.
    const QString spaces(width + 2, u' ');
    // Stateless: each put() encodes its text alone, with no carry-over between calls.
    QStringEncoder utf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    QByteArray buffer;
    // Flushed at 256 KiB. The extra 4096 bytes reserved leave room for the line that crosses the
    // limit before the flush.
    constexpr qsizetype kChunk = 1 << 18;
    buffer.reserve(kChunk + 4096);
    // Grows the buffer to the worst case for the text, encodes into it, then truncates to the end
    // pointer the encoder returns.
    const auto put = [&](QStringView text) {
      const qsizetype at = buffer.size();
      buffer.resize(at + utf8.requiredSpace(text.size()));
      buffer.truncate(utf8.appendToBuffer(buffer.data() + at, text) - buffer.constData());
    };
    // Three ways out: ASCII is copied byte for byte, a name holding raw bytes is written back as
    // its native bytes, and any other name is encoded as UTF-8.
    const auto putName = [&](QStringView name) {
      if (std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        const qsizetype at = buffer.size();  // ASCII: one byte a character
        buffer.resize(at + name.size());
        char* to = buffer.data() + at;
        for (const QChar c : name) *to++ = char(c.unicode());
      } else if (vantorim::platform::holdsRawBytes(name.toString())) {
        buffer += vantorim::platform::nativePath(name.toString());
      } else {
        put(name);
      }
    };
    // The new name with its changes marked: ANSI colour and underline or
    // strike-through on a terminal, the bracket form otherwise.
    const auto putDiff = [&](QStringView oldName, QStringView newName) {
      const NameDiff nameDiff = diffNames(oldName, newName);
      QString shown;
      // The bracket form: [-went-]{+came+}.
      if (!colored) {
        shown = markedDiffText(oldName, newName, nameDiff);
      } else {
        // Kept spans copy the new text. A changed span shows the old part red and struck through
        // (31;9) before the new part green and underlined (32;4), each closed with reset (0m). For
        // 'a' replaced by 'A', the output is a struck red a followed by an underlined green A.
        for (const DiffSpan& span : nameDiff.spans) {
          if (span.kind == DiffKind::Kept) {
            shown += newName.mid(span.newStart, span.newLength);
            continue;
          }
          if (span.oldLength > 0) {
            shown += u"\x1b[31;9m";
            shown += oldName.mid(span.oldStart, span.oldLength);
            shown += u"\x1b[0m";
          }
          if (span.newLength > 0) {
            shown += u"\x1b[32;4m";
            shown += newName.mid(span.newStart, span.newLength);
            shown += u"\x1b[0m";
          }
        }
      }
      // The whole marked text is checked, since raw bytes may sit in either name.
      if (vantorim::platform::holdsRawBytes(shown))
        buffer += vantorim::platform::nativePath(shown);
      else
        put(shown);
    };
    const auto flushBuffer = [&] {
      // Written straight to stdout with fwrite, passing by the out() stream.
      std::fwrite(buffer.constData(), 1, std::size_t(buffer.size()), stdout);
      buffer.clear();
    };
    // Anything already queued in out() goes first, so it is not written after the buffered lines.
    out().flush();
    for (qsizetype i = 0; i < olds.size(); ++i) {
      const QStringView oldName = olds.name(i);
      putName(oldName);
      put(QStringView(spaces).left(width - characters(oldName) + 2));
      buffer += "->  ";
      if (parser.isSet(diff))
        putDiff(oldName, news.name(i));
      else
        putName(news.name(i));
      // Without any sources, the hash lookup is skipped for every line.
      if (!takenSources.isEmpty()) {
        // The map is keyed by the full old path, not by the name shown.
        if (const auto source = takenSources.constFind(olds.at(i)); source != takenSources.cend()) {
          buffer += "  [";
          buffer += nameSourceSourceText(*source);
          buffer += ']';
        }
      }
      // A conflicting entry is marked "!!" with its reason, and the line is still printed.
      if (plan.entries.isConflict(i)) {
        buffer += "  !! ";
        put(plan.entries.reason(i));
      }
      buffer += '\n';
      // Checked once per line, so the buffer holds whole lines when it is written.
      if (buffer.size() >= kChunk) flushBuffer();
    }
    flushBuffer();
    std::fflush(stdout);
  }
  // Conflicts are only reported here. The preview's exit status depends on naming failures alone.
  if (plan.hasConflicts())
    err() << plan.conflicts << " conflicts (marked !!); a run would be refused\n";
  return nameFailures == 0 ? support::kExitOk : support::kExitSomeFailed;
}

int RenameCommand::execute() {
  // A run with conflicts is refused before anything changes.
  if (plan.hasConflicts()) {
    // Lists every conflict before refusing, so nothing is renamed.
    for (const PlannedEntry& e : plan.entries)
      if (e.isConflict()) err() << "conflict: " << e.oldPath << " -> " << e.newPath << ": " << e.reason << '\n';
    err() << "vantorim-cli rename: " << plan.conflicts << " conflicts; nothing was renamed (see --preview)\n";
    return support::kExitRefused;
  }

  // Lives for the whole run. Its flag lets a stop signal cancel runPlan between files.
  const vantorim::platform::CancelSignals stopSignals;
  run.hooks.cancel = stopSignals.flag();
  support::ProgressLine progress("rename", "files", parser.isSet(quiet));
  run.hooks.onProgress = [&progress](qsizetype done, qsizetype total) { progress.update(done, total); };
  // Failures are written through progress.aside while the progress line is shown; they do not stop
  // the run.
  run.hooks.onFailure = [&progress](const RunFailure& f) {
    progress.aside([&] {
      err() << "failed: ";
      vantorim::cli::writePath(err(), f.oldPath);
      err() << " -> ";
      vantorim::cli::writePath(err(), f.newPath);
      err() << ": " << f.reason << '\n';
    });
  };
  const RunResult r = runPlan(run, plan);
  // The progress line is finished before any summary goes to the error stream.
  progress.finish();
  // A refused run changed nothing. Only the log error is reported.
  if (r.refused) {
    err() << "vantorim-cli rename: " << r.logError << "; nothing was renamed\n";
    return support::kExitRefused;
  }
  // Copies are not written to the log, so a missing log entry is only a warning for rename and
  // move.
  if (r.stoppedByLog)
    err() << support::stoppedByLogText(logPath, r.logError, r.done, r.logWritten, r.journalFailed) << '\n';
  else if (!r.logWritten && run.mode != TargetMode::Copy)
    err() << messageText(Message::LogNotWritten, logPath).replace('\n', ' ') << " (" << r.logError << ")\n";
  if (parser.isSet(json)) {
    QJsonArray failures;
    for (const RunFailure& f : r.failures)
      failures.append(QJsonObject{{"old", f.oldPath}, {"new", f.newPath}, {"reason", f.reason}});
    // JSON counts are doubles, the number type QJsonValue holds. The summary goes to standard
    // output, while the text summary goes to the error stream.
    vantorim::cli::support::printJson(QJsonObject{{"done", double(r.done)}, {"unchanged", double(r.unchanged)},
                                                  {"failures", failures}, {"log", logPath},
                                                  {"logWritten", r.logWritten}, {"undoPossible", r.undoPossible},
                                                  {"cancelled", r.cancelled}});
  } else {
    err() << r.done << " done, " << r.unchanged << " unchanged, " << r.failures.size() << " failed"
          << (r.cancelled ? ", cancelled" : "") << (r.undoPossible ? "; undo with --undo" : "; cannot be undone")
          << '\n';
  }
  // A cancelled run ends with the status the stop signal gives, or 130 when that is 0.
  if (r.cancelled) return stopSignals.exitStatus() ? stopSignals.exitStatus() : 130;
  // A copy counts as recorded with no log. A rename or move counts only when the log was written.
  const bool recorded = r.logWritten || run.mode == TargetMode::Copy;
  // Success needs no run failures, a recorded log, no log stop and no naming failures.
  return r.failures.isEmpty() && recorded && !r.stoppedByLog && nameFailures == 0 ? support::kExitOk
                                                                                  : support::kExitSomeFailed;
}

// Each call gets a fresh command object, so no state carries over between calls.
int runRenameCommand(const QStringList& args) { return RenameCommand().exec(args); }

// Initialised when the program loads, which registers "rename" before any command is looked up by
// name.
[[maybe_unused]] const bool registered = vantorim::cli::registerCommand(
    {"rename", "build new file names (counters, replace, case, dates...), preview, rename, undo",
     &runRenameCommand});

}  // namespace

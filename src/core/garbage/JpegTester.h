#pragma once
// The JPEG tester: finds damaged JPEG files (no end-of-image marker in their
// last quarter) and copies or moves them into a folder for damaged files,
// with an undo record for moves; and makes JPEG files smaller by removing
// application segments, a comment and data after the end of the image.

#include "core/common/Language.h"
#include "core/garbage/GarbageRun.h"
#include "core/garbage/JpegSegments.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace vantorim::garbage {

// The damage test: false for a damaged file, and for a file that cannot be read.
bool IsJpegComplete(const QString& path);

// Target folder (or the working directory when it is empty) + "Defekt/" or "Invalid/".
QString damagedFilesFolder(const QString& targetFolder, const QString& workingDirectory,
                           common::TLanguage language);

// "Defekt" + running number padded to the digits of `totalFiles` + "_" + name.
QString damagedFileName(const QString& fileName, int number, qint64 totalFiles,
                        common::TLanguage language);

// Masks of the recursive collection of JPEG files.
inline const QString kJpegMasks = QStringLiteral("*.jpg;*.jpeg");

// Files to work on: given files as they are, folders walked for kJpegMasks.
// Files below one of `skipFolders` (the damaged-files folders, with a
// trailing "/") are not collected by a walk, unless the walk starts inside it.
QStringList collectJpegFiles(const QStringList& paths, const RunHooks& hooks = {},
                             const QStringList& skipFolders = {});

// The damaged-files folders of both languages for a target folder (or the
// working directory), which a walk for damaged files never enters.
QStringList damagedFilesFolders(const QString& targetFolder, const QString& workingDirectory);

struct JpegTestOptions {
  enum class Mode { Copy, Move };
  Mode mode = Mode::Copy;
  QString targetFolder;      // empty: the working directory
  QString workingDirectory;  // holds the undo record
  QString protocolFile = QStringLiteral("Protokoll.txt");
  common::TLanguage language = common::lgGerman;
};

struct JpegTestResult {
  qint64 tested = 0;
  QString damagedFolder;
  // Damaged files and where they went (empty target when the copy or move failed).
  std::vector<std::pair<QString, QString>> damaged;
  std::vector<ItemFailure> problems;
  bool undoPossible = false;  // move mode with the undo record written
  QString undoRecordError;    // the undo record could not be written (or was refused)
  bool refused = false;       // the record path is a link or another kind of file: nothing was done
  bool stoppedByRecord = false;  // the record could not be written: the run stopped there
  bool cancelled = false;
  JournalState journal;  // the run in the journal ("jpeg-mover"), or why there is none
};

// Tests the files in order, then copies (never overwriting) or moves (never
// replacing) the damaged ones into the damaged-files folder as one run in the
// journal ("jpeg-mover"); a cancel ends the test, and the files found damaged
// up to there are still handled. The undo record is replaced before the first
// file moves and the moves are recorded ahead of them (old path, new path) in
// batches, each write checked before its moves: a record or journal that
// cannot be written stops the run. At the end the record holds exactly the
// moves that succeeded. A move run that moves nothing leaves the previous
// record alone; a copy run writes it empty.
JpegTestResult TestJpegFiles(const QStringList& files, const JpegTestOptions& options,
                             const RunHooks& hooks = {});

struct UndoMoveResult {
  QStringList restored;
  std::vector<ItemFailure> failed;
  bool recordMissing = false;
  QString recordError;          // why the record could not be read
  qsizetype notCarriedOut = 0;  // recorded ahead of a move that never happened
  qsizetype cutLines = 0;       // a cut entry at the end of the record, left out
  bool empty() const { return !recordMissing && restored.isEmpty() && failed.empty() && notCarriedOut == 0 && cutLines == 0; }
};

// Moves every file of the undo record back, last pair first, making removed
// folders again; failures are reported and the next pair is taken.
UndoMoveResult UndoMove(const QString& workingDirectory,
                        const QString& protocolFile = QStringLiteral("Protokoll.txt"));

struct JpegReduceOptions {
  bool applicationSegments = false;  // "Einträge von Grafikprogrammen entfernen"
  bool comments = false;             // "Kommentare entfernen"
  bool trailingData = false;         // "Angehängte Einträge entfernen"
  bool reduceCopies = false;         // "Kopien verkleinern"
  QString targetFolder;              // for the copies
  QString workingDirectory;          // holds the scratch file
};

inline const QString kScratchFileName = QStringLiteral("ZSpeicher.kvd");

struct JpegReduceResult {
  enum class Refusal { None, NothingChosen, NoTargetFolder, NoScratchFile };
  Refusal refusal = Refusal::None;
  qint64 savings = 0;  // bytes removed in total ("Aktuelle Einsparung [Byte]")
  qint64 done = 0;
  std::vector<std::pair<QString, qint64>> reduced;  // worked-on file and its savings
  std::vector<ItemFailure> problems;
  bool cancelled = false;
  JournalState journal;  // the run in the journal ("jpeg-slim"), or why there is none
};

// Checks the options, then reads every file and reduces those with something
// to remove (or writes the reduced copy of each into the target folder) as
// one run in the journal ("jpeg-slim"), so that undo gives every old file back
// byte for byte. A file reduced in place is rewritten whole: the new content
// is written to a fresh file beside it, then the old file goes into the trash
// and the new one takes its place (its mode kept); an interruption or a full
// disk leaves the old file. A copy is a new file that never replaces one;
// the target folder is made when it is missing. A journal that cannot be
// written changes nothing (or stops the run there). Progress goes out per
// file in the order given, with the savings so far.
JpegReduceResult ReduceJpegFiles(const QStringList& files, const JpegReduceOptions& options,
                                 const RunHooks& hooks = {});

// Reduces one file as ReduceJpegFiles does (a run of one item in the
// journal): in place, or, when `copy` is given, into that new file, which
// never replaces an existing one (its folder must exist). Returns the bytes
// saved (a copy is written even when nothing is saved; a file with nothing to
// remove is left as it is), or −1 with `error` set and nothing changed: a
// file whose marker chain does not parse is left alone.
qint64 reduceJpegFile(const QString& source, const QString& copy,
                      const JpegReductionChoice& choice, QString* error);

}  // namespace vantorim::garbage

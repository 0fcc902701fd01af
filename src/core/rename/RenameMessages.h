#pragma once
// The messages of gathering, name building and the run. Engines return these
// codes; panels and the command line turn them into text with messageText().

#include "core/common/OperationLog.h"

#include <QString>

namespace vantorim::rename {

enum class Message {
  None,
  NoFileMarked,          // nothing marked and no preview to clear
  NoFileFound,           // recursive search or file list gave nothing
  NoTargetDirectory,     // move or copy without a destination
  NoMainName,            // mode 2 without base name
  TooFewDigits,          // counter capacity below the number of files
  NoSearchText,          // mode 3 without search text (not an abort)
  NoOldExtension,        // mode 8
  NoNewExtension,        // mode 8
  InvalidInteger,        // start value or logical-sorting key not a 32-bit integer
  RenameFailed,          // one file of a run
  LogNotWritten,         // the log file could not be written: no undo
  QuestionUndoable,      // question before a rename or move run
  QuestionNotUndoable,   // question before a copy run
  UnsupportedMode,       // a mode this build has no rule for
  RunConflicts,          // new names taken outside the run or given twice: the run is refused
  LogRefused,            // the log path is a link or another kind of file: the run is refused
  RunStoppedByLog,       // the log failed during the run: it stopped, what was done is on record
  UndoNotRead,           // undo: the log cannot be read
  UndoLogEmpty,          // undo: the log holds no complete entry
  UndoIncomplete,        // undo: some names could not be restored
  NoTakenPattern,        // mode 11: the pattern holds no time or counter placeholder
  InvalidCorrection,     // mode 11: a clock correction that cannot be read (%1: the line)
};

// The English text (translated through the "vantorim::rename" context); `arg`
// fills the %1 of RenameFailed, InvalidInteger, InvalidCorrection, LogNotWritten, RunConflicts, LogRefused,
// RunStoppedByLog, UndoNotRead and UndoIncomplete.
QString messageText(Message message, const QString& arg = {});

// The English source text of the message (context "vantorim::rename"), with
// %1 where messageText() puts its argument.
const char* messageSourceText(Message message);

// What the user is told after an undo: nothing when every entry is back (or
// was never carried out), else why not (in the user's language).
QString undoReport(const common::UndoOutcome& undo);

// Whether the message ends the operation (all but NoSearchText and None).
bool isAbort(Message message);

}  // namespace vantorim::rename

/*
 * Maps each Message code to an English source text, translates it in the "vantorim::rename"
 * context and fills in its %1. undoReport picks one of these messages from an undo outcome, and
 * isAbort tells which codes end an operation.
 */
#include "core/rename/RenameMessages.h"

#include <QCoreApplication>

namespace vantorim::rename {

// These strings are the lookup keys of the translations, so a text whose wording changes no longer
// finds its existing translation.
const char* messageSourceText(Message message) {
  switch (message) {
    case Message::None: return "";
    case Message::NoFileMarked: return "No file marked yet !";
    case Message::NoFileFound: return "No file found !";
    case Message::NoTargetDirectory: return "You haven`t entered a destination directory yet !";
    case Message::NoMainName: return "You haven`t inserted a main name yet !";
    case Message::TooFewDigits: return "Number of positions too low !";
    case Message::NoSearchText: return "You haven`t yet entered a\nsymbol series to be replaced !";
    case Message::NoOldExtension: return "You haven`t selected an old file extension yet !";
    case Message::NoNewExtension: return "You haven`t selected a new file extension yet !";
    case Message::InvalidInteger: return "'%1' is not a valid integer value";
    case Message::RenameFailed:
      return "File couldn`t be renamed.\nMaybe the file %1\nis write protected or in use.";
    case Message::LogNotWritten:
      return "The log file %1 could not be written.\nThis renaming cannot be undone.";
    case Message::QuestionUndoable:
      return "Do you really want to rename the files ?\nUndo is just possible\nright after action.";
    case Message::QuestionNotUndoable:
      return "Do you really want to rename the files ?\nThis action cannot be canceled !";
    case Message::UnsupportedMode: return "This renaming function is not available.";
    case Message::RunConflicts:
      return "%1 new names are already taken or given twice (marked in the preview).\nNothing was renamed.";
    case Message::LogRefused: return "The log file cannot be used: %1.\nNothing was renamed.";
    case Message::RunStoppedByLog:
      return "The log file could not be written (%1).\nThe run stopped there; what was renamed before is on record and can be undone.";
    case Message::UndoNotRead: return "The log file cannot be read (%1).\nNothing was undone.";
    case Message::UndoLogEmpty: return "The log file holds nothing to undo.";
    case Message::UndoIncomplete: return "%1 names could not be restored.";
    case Message::InvalidCorrection:
      return "'%1' is not a clock correction.\nWrite the camera model and the shift, e.g. Canon EOS 40D +00:03:12";
    case Message::NoTakenPattern:
      return "The name pattern holds no part of the date taken and no counter\n(for example {YYYY}-{MM}-{DD}_{hh}{mm}{ss} or {n}).";
  }
  // Reached only for a value outside the enumerators, since every case returns; it gives the same
  // empty text as Message::None.
  return "";
}

QString messageText(Message message, const QString& arg) {
  // The text is translated before %1 is filled, so translations keep the placeholder. A text
  // without %1 is returned as it is, and the argument is ignored instead of being passed to
  // QString::arg, which warns when it finds no placeholder.
  const QString text = QCoreApplication::translate("vantorim::rename", messageSourceText(message));
  return text.contains(QLatin1String("%1")) ? text.arg(arg) : text;
}

QString undoReport(const common::UndoOutcome& undo) {
  // An unreadable log is reported before anything else.
  if (!undo.logRead) return messageText(Message::UndoNotRead, undo.readError);
  // The log counts as empty when restored, failed and not-carried-out entries add up to 0.
  if (undo.restored + undo.failed + undo.notCarriedOut == 0) return messageText(Message::UndoLogEmpty);
  // Example: 3 restored and 1 failed gives "1 names could not be restored."; with none failed the
  // report is empty.
  if (undo.failed > 0) return messageText(Message::UndoIncomplete, QString::number(undo.failed));
  return {};
}

// NoSearchText only informs, so the operation goes on after it.
bool isAbort(Message message) { return message != Message::None && message != Message::NoSearchText; }

}  // namespace vantorim::rename

#pragma once
// The calculation functions of the "Funktionen" layer: an expression such as
// "<N:ZSA3:SZU>" names a chain of functions, each applied in turn to the name
// of every file (without its extension).
//
// The text before the first ':' is not evaluated. Each ':' starts a function
// that runs up to the next ':'; the last one runs up to the last '>' of the
// expression. A function's first three characters (upper-cased, a-z only) are
// its code, the rest its parameter.

#include "core/rename/Gathering.h"

#include <QList>
#include <QString>

namespace vantorim::rename {

enum class FunctionCode {
  PadNumbers,        // ZSAx: every digit run shorter than x gets leading zeros
  ReplaceText,       // ZEDsearch;replacement
  RemoveSpecial,     // SZE: removes special characters and umlauts
  ReplaceUmlauts,    // SZU: Ä -> Ae, ..., ß -> ss
  TrimSpaces,        // LFA: leading and trailing spaces
  SpaceBeforeUpper,  // LVG: a space before every A-Z but the first character
  SpaceBeforeLetter, // LVZc: a space before every c but the first character
};

struct NameFunction {
  FunctionCode code = FunctionCode::TrimSpaces;
  int places = 0;          // PadNumbers: 0..255
  QString search;          // ReplaceText
  QString replacement;     // ReplaceText
  QChar letter;            // SpaceBeforeLetter: 'A'..'Z'
};

// Why an expression was refused.
enum class FunctionError {
  None,
  NoFunction,        // no ':' at all
  InvalidPlaces,     // ZSA parameter with a character that is not a digit
  InvalidInteger,    // ZSA parameter empty or beyond the 32-bit range
  InvalidLetter,     // LVZ without a letter A-Z
  EmptySearch,       // ZED without search text
  NoSeparator,       // ZED without ';'
  UnknownFunction,   // a code that is none of the seven
  MissingClose,      // no '>' after the last function
};

struct ParsedFunctions {
  QList<NameFunction> functions;
  FunctionError error = FunctionError::None;
  QString errorArg;        // the function text or number the message quotes
  int errorIndex = -1;     // 0-based index of the refused function
  bool ok() const { return error == FunctionError::None; }
};

// Splits and checks the expression, function by function; stops at the first
// refused function.
ParsedFunctions parseFunctions(const QString& expression);

// One function applied to a name (without extension).
QString applyFunction(const NameFunction& function, const QString& name);
// The whole chain applied to a name.
QString applyFunctions(const QList<NameFunction>& functions, const QString& name);

// The English message (context "vantorim::rename", German in the translations);
// %1 is filled with `arg` where the text has one.
const char* functionMessageSource(FunctionError error);
QString functionMessageText(FunctionError error, const QString& arg = {});

struct FunctionOutcome {
  Message targetMessage = Message::None;  // the destination check failed
  FunctionError error = FunctionError::None;
  QString errorArg;
  bool ok() const { return targetMessage == Message::None && error == FunctionError::None; }
};

// The rule of the layer: the destination check, then the functions applied to
// the name of every entry of lists.newPaths; the new path keeps the extension
// and is placed in the folder, or below the destination for move and copy.
// On failure the lists are unchanged.
FunctionOutcome applyFunctionRule(const QString& expression, const Placement& placement, NameLists& lists);

// The lines of the layer's two lists (function names and codes), aligned; a
// code line that begins with ':' can be added to the expression.
struct FunctionListLine {
  const char* english;
  const char* code;  // ":ZSAx", or a dash line for headings
};
const QList<FunctionListLine>& functionListLines();

// The expression after a double click on line `line` of the lists: the text
// without its last character, plus the code, plus '>'; unchanged for headings.
QString addFunctionToExpression(const QString& expression, int line);

}  // namespace vantorim::rename

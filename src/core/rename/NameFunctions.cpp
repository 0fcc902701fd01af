/*
 * Parses a function expression into a list of NameFunction values and applies them in order to
 * file names. parseFunctions cuts the expression at each ':' and at the last '>', and hands each
 * piece to parseOne, which reads the three-letter code and its parameter; parsing stops at the
 * first refused piece and records its index. applyFunctionRule runs the destination check, parses
 * the expression, then rewrites every entry of lists.newPaths from its name part only, keeping the
 * extension. The message functions turn a FunctionError into translated text, and
 * functionListLines with addFunctionToExpression feed the panel's function picker.
 */
#include "core/rename/NameFunctions.h"

#include "core/rename/NameText.h"

#include <QCoreApplication>

#include <limits>

namespace vantorim::rename {

namespace {

// Only ASCII digits count, so other Unicode digits are ordinary characters both for padding and
// for the ZSA parameter check.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isUpperAZ(QChar c) { return c >= u'A' && c <= u'Z'; }

// The first three characters with a-z upper-cased (other characters as they are).
QString codeOf(const QString& text) {
  // A text shorter than three characters gives a short code that matches none of the seven, so it
  // ends as UnknownFunction.
  QString code = text.left(3);
  for (QChar& c : code)
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
  return code;
}

// The special characters and umlauts that SZE removes (code page 1252 codes,
// all of them equal to their Unicode code points).
bool isRemovedBySze(char32_t c) {
  switch (c) {
    case 33: case 34: case 36: case 37: case 38: case 40: case 41: case 42: case 43: case 44:
    case 47: case 58: case 59: case 60: case 61: case 62: case 63: case 91: case 92: case 93:
    case 94: case 96: case 124: case 167: case 176: case 180:
    case 196: case 214: case 220: case 223: case 228: case 246: case 252:
      return true;
    default:
      return false;
  }
}

// Each maximal run of ASCII digits shorter than `places` gets leading zeros up to that length;
// longer runs and all other characters are copied. With places 3, "a7b1234" gives "a007b1234";
// places 0 leaves the name as it is.
QString padNumbers(const QString& name, int places) {
  QString out;
  out.reserve(name.size());
  qsizetype i = 0;
  const qsizetype n = name.size();
  while (i < n) {
    if (!isDigit(name.at(i))) {
      out += name.at(i++);
      continue;
    }
    qsizetype j = i;
    while (j < n && isDigit(name.at(j))) ++j;
    const qsizetype run = j - i;
    if (run < places) out += QString(places - run, u'0');
    out += QStringView(name).mid(i, run);
    i = j;
  }
  return out;
}

// Works on code points, so a surrogate pair is tested as one character above 0xFFFF and is never
// matched by any of the removed codes.
QString removeSpecial(const QString& name) {
  CodePoints out;
  for (char32_t c : toCodePoints(name))
    if (!isRemovedBySze(c)) out.push_back(c);
  return fromCodePoints(out);
}

QString replaceUmlauts(QString name) {
  static const struct {
    char16_t from;
    const char* to;
  } pairs[] = {{u'\u00C4', "Ae"}, {u'\u00D6', "Oe"}, {u'\u00DC', "Ue"}, {u'\u00E4', "ae"},
               {u'\u00F6', "oe"}, {u'\u00FC', "ue"}, {u'\u00DF', "ss"}};
  for (const auto& p : pairs) name = replaceAll(name, QString(QChar(p.from)), QString::fromLatin1(p.to));
  return name;
}

// Only U+0020 is stripped; tabs and other white space stay. "  a b  " gives "a b".
QString trimSpaces(const QString& name) {
  qsizetype a = 0;
  qsizetype b = name.size();
  while (a < b && name.at(a) == u' ') ++a;
  while (b > a && name.at(b - 1) == u' ') --b;
  return name.mid(a, b - a);
}

// A space before every character for which `before` holds, except the first.
template <typename Pred>
QString spaceBefore(const QString& name, Pred before) {
  QString out;
  out.reserve(name.size() + name.size() / 4);
  for (qsizetype i = 0; i < name.size(); ++i) {
    // The i > 0 test keeps a name from starting with a space: LVG turns "MyFileName" into "My File
    // Name", and "ABC" into "A B C".
    if (i > 0 && before(name.at(i))) out += u' ';
    out += name.at(i);
  }
  return out;
}

// Checks one function text; fills `f` or returns why it is refused.
FunctionError parseOne(const QString& text, NameFunction& f, QString& arg) {
  // The code is upper-cased, so "zsa3" is accepted; the parameter keeps its case as written.
  const QString code = codeOf(text);
  const QString param = text.mid(3);
  if (code == QLatin1String("ZSA")) {
    // Signs and spaces are refused here; an empty parameter passes this loop and fails at toInt as
    // InvalidInteger with an empty arg.
    for (QChar c : param)
      if (!isDigit(c)) return FunctionError::InvalidPlaces;
    bool ok = false;
    const int value = param.toInt(&ok, 10);
    if (!ok) {
      arg = param;
      return FunctionError::InvalidInteger;
    }
    f.code = FunctionCode::PadNumbers;
    // Only the remainder modulo 256 is kept: 300 gives 44 places, 256 gives 0.
    f.places = value % 256;
    return FunctionError::None;
  }
  if (code == QLatin1String("ZED")) {
    // The first ';' splits, so the search text cannot hold ';' while the replacement can; neither
    // can hold ':', since the expression was already cut there.
    const qsizetype semi = param.indexOf(u';');
    if (semi < 0) return FunctionError::NoSeparator;
    // An empty search text would make the replacement loop forever.
    if (semi == 0) return FunctionError::EmptySearch;
    f.code = FunctionCode::ReplaceText;
    f.search = param.left(semi);
    f.replacement = param.mid(semi + 1);
    return FunctionError::None;
  }
  if (code == QLatin1String("SZE")) {
    f.code = FunctionCode::RemoveSpecial;
    return FunctionError::None;
  }
  if (code == QLatin1String("SZU")) {
    f.code = FunctionCode::ReplaceUmlauts;
    return FunctionError::None;
  }
  if (code == QLatin1String("LFA")) {
    f.code = FunctionCode::TrimSpaces;
    return FunctionError::None;
  }
  if (code == QLatin1String("LVG")) {
    f.code = FunctionCode::SpaceBeforeUpper;
    return FunctionError::None;
  }
  if (code == QLatin1String("LVZ")) {
    // Spaces between the code and the letter are allowed ("LVZ B"): a space
    // itself can never be the letter.
    qsizetype at = 0;
    while (at < param.size() && param.at(at) == u' ') ++at;
    // Only the first non-space character is checked and taken; anything after it is ignored, and
    // lower-case letters are refused.
    if (at == param.size() || !isUpperAZ(param.at(at))) return FunctionError::InvalidLetter;
    f.code = FunctionCode::SpaceBeforeLetter;
    f.letter = param.at(at);
    return FunctionError::None;
  }
  // The whole function text, code included, is quoted in the message.
  arg = text;
  return FunctionError::UnknownFunction;
}

}  // namespace

ParsedFunctions parseFunctions(const QString& expression) {
  ParsedFunctions result;
  QList<qsizetype> colons;
  // Every ':' opens a function, including one typed inside a ZED parameter.
  for (qsizetype i = 0; i < expression.size(); ++i)
    if (expression.at(i) == u':') colons.append(i);
  if (colons.isEmpty()) {
    result.error = FunctionError::NoFunction;
    return result;
  }
  const qsizetype close = expression.lastIndexOf(u'>');
  for (qsizetype k = 0; k < colons.size(); ++k) {
    const qsizetype from = colons.at(k) + 1;
    const bool last = k + 1 == colons.size();
    // Only the last function needs a '>' after its start: in "<N:SZU>:LFA" the last '>' lies
    // before ":LFA", so it is refused as MissingClose with index 1.
    if (last && close < from) {
      result.error = FunctionError::MissingClose;
      result.errorIndex = static_cast<int>(k);
      return result;
    }
    // Text after the last '>' is dropped; a '>' inside a middle function stays part of its text.
    const qsizetype to = last ? close : colons.at(k + 1);
    NameFunction f;
    QString arg;
    const FunctionError e = parseOne(expression.mid(from, to - from), f, arg);
    if (e != FunctionError::None) {
      result.error = e;
      result.errorArg = arg;
      result.errorIndex = static_cast<int>(k);
      return result;
    }
    result.functions.append(f);
  }
  return result;
}

QString applyFunction(const NameFunction& f, const QString& name) {
  // An empty name is returned before the switch, so no function sees it.
  if (name.isEmpty()) return name;
  switch (f.code) {
    case FunctionCode::PadNumbers: return padNumbers(name, f.places);
    case FunctionCode::ReplaceText: return replaceAll(name, f.search, f.replacement);
    case FunctionCode::RemoveSpecial: return removeSpecial(name);
    case FunctionCode::ReplaceUmlauts: return replaceUmlauts(name);
    case FunctionCode::TrimSpaces: return trimSpaces(name);
    case FunctionCode::SpaceBeforeUpper: return spaceBefore(name, isUpperAZ);
    case FunctionCode::SpaceBeforeLetter: return spaceBefore(name, [&f](QChar c) { return c == f.letter; });
  }
  return name;
}

// Each function works on the previous one's output, so order matters: ":ZEDa;b:ZEDb;c" turns every
// a and b into c.
QString applyFunctions(const QList<NameFunction>& functions, const QString& name) {
  QString n = name;
  for (const NameFunction& f : functions) n = applyFunction(f, n);
  return n;
}

// The untranslated source text is also the lookup key for translate(); None maps to an empty
// string.
const char* functionMessageSource(FunctionError error) {
  switch (error) {
    case FunctionError::None: return "";
    case FunctionError::NoFunction: return "You haven`t selected a renaming function yet !";
    case FunctionError::InvalidPlaces: return "You haven`t selected a valid number of positions !";
    case FunctionError::InvalidInteger: return "'%1' is not a valid integer value";
    case FunctionError::InvalidLetter: return "You haven`t inserted a valid sign yet !";
    case FunctionError::EmptySearch: return "The function ZED has no text to search for !";
    case FunctionError::NoSeparator:
      return "The function ZED needs a \";\" between the text to search for and its replacement !";
    case FunctionError::UnknownFunction: return "Unknown function \"%1\" !";
    case FunctionError::MissingClose: return "The last function is not closed with \">\" !";
  }
  return "";
}

QString functionMessageText(FunctionError error, const QString& arg) {
  const QString text = QCoreApplication::translate("vantorim::rename", functionMessageSource(error));
  // arg() is only called when the text holds %1, so messages without a placeholder come back
  // unchanged.
  return text.contains(QLatin1String("%1")) ? text.arg(arg) : text;
}

FunctionOutcome applyFunctionRule(const QString& expression, const Placement& placement, NameLists& lists) {
  FunctionOutcome outcome;
  QString target;
  // The destination check runs first; on failure the expression is not even parsed.
  if (const Message m = checkTarget(placement, target); m != Message::None) {
    outcome.targetMessage = m;
    return outcome;
  }
  const ParsedFunctions parsed = parseFunctions(expression);
  // A refused expression returns before the loop, which is what leaves the lists untouched on
  // failure.
  if (!parsed.ok()) {
    outcome.error = parsed.error;
    outcome.errorArg = parsed.errorArg;
    return outcome;
  }
  for (qsizetype i = 0; i < lists.newPaths.size(); ++i) {
    // The name comes from newPaths, the result of earlier layers, while the folder comes from
    // oldPaths; the functions never see the extension.
    const NameParts parts = splitPath(lists.newPaths.at(i));
    const QString x = applyFunctions(parsed.functions, parts.name) + parts.extension;
    // Rename keeps the old folder; move and copy put the file under the target, followed by the
    // old folder's path relative to recursionRoot.
    if (placement.mode == TargetMode::Rename)
      lists.newPaths.set(i, folderOf(lists.oldPaths.at(i)) + x);
    else
      lists.newPaths.set(i, target + relativePath(folderOf(lists.oldPaths.at(i)), lists.recursionRoot) + x);
  }
  return outcome;
}

// Heading lines carry a dash line as their code, which addFunctionToExpression refuses because it
// does not start with ':'.
const QList<FunctionListLine>& functionListLines() {
  static const char* const kDashes = "-----------------------";
  static const QList<FunctionListLine> lines = {
      {"- Numbers -------------------------------------------------", kDashes},
      {"fill up all numbers to x places", ":ZSAx"},
      {"- Signs --------------------------------------------------", kDashes},
      {"replace [?] through [?]", ":ZED?;?"},
      {"- Special character ------------------------------------", kDashes},
      {"remove", ":SZE"},
      {"replace umlauts and \xC3\x9F", ":SZU"},
      {"- Space -----------------------------------------------", kDashes},
      {"remove leading and attached", ":LFA"},
      {"before every upper case", ":LVG"},
      {"before every [?]", ":LVZ?"},
  };
  return lines;
}

QString addFunctionToExpression(const QString& expression, int line) {
  const auto& lines = functionListLines();
  // An index outside the list leaves the expression unchanged.
  if (line < 0 || line >= lines.size()) return expression;
  const QString code = QString::fromLatin1(lines.at(line).code);
  if (!code.startsWith(u':')) return expression;
  return expression.left(expression.size() - 1) + code + u'>';
}

}  // namespace vantorim::rename

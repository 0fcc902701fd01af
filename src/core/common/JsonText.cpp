/*
 * Writes a QJsonValue as JSON text by recursion: writeValue branches on the value's type, arrays
 * and objects call it again one level deeper, and writeString puts strings in quotes with their
 * escapes. Indented output puts each element on its own line, four blanks per level, and ends with
 * a line break; compact output has no blanks or breaks. A string is copied in runs of characters
 * that need no escape, each run turned into UTF-8 at once, with the escapes written between the
 * runs.
 */
#include "core/common/JsonText.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>

namespace vantorim::common {

namespace {

constexpr char kHex[] = "0123456789abcdef";

void writeEscape(QByteArray& out, char16_t c) {
  out += "\\u";
  out += kHex[(c >> 12) & 0xF];
  out += kHex[(c >> 8) & 0xF];
  out += kHex[(c >> 4) & 0xF];
  out += kHex[c & 0xF];
}

void writeString(QByteArray& out, const QString& s) {
  out += '"';
  qsizetype runStart = 0;
  auto flushRun = [&](qsizetype end) {
    if (end > runStart) out += QStringView(s).mid(runStart, end - runStart).toUtf8();
  };
  for (qsizetype i = 0; i < s.size(); ++i) {
    const char16_t c = s.at(i).unicode();
    // A high surrogate followed by a low one is skipped as a pair, so both stay in the run and
    // become one UTF-8 character.
    const bool high = QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s.at(i + 1).unicode());
    if (high) {
      ++i;  // a valid pair is ordinary text
      continue;
    }
    const char* simple = nullptr;
    switch (c) {
      case '"': simple = "\\\""; break;
      case '\\': simple = "\\\\"; break;
      case '\b': simple = "\\b"; break;
      case '\f': simple = "\\f"; break;
      case '\n': simple = "\\n"; break;
      case '\r': simple = "\\r"; break;
      case '\t': simple = "\\t"; break;
      default: break;
    }
    const bool lone = QChar::isSurrogate(c);
    // Every other character from U+0020 up stays in the run; only a quote, a backslash, a control
    // character or a lone surrogate ends it.
    if (!simple && c >= 0x20 && !lone) continue;
    flushRun(i);
    // The run before the escaped character is already written; the next one begins after it.
    runStart = i + 1;
    if (simple)
      out += simple;
    else
      writeEscape(out, c);  // control characters and lone surrogates (raw name bytes)
  }
  // The last run, from the last escape to the end.
  flushRun(s.size());
  out += '"';
}

void indent(QByteArray& out, int level) { out.append(QByteArray(4 * level, ' ')); }

void writeValue(QByteArray& out, const QJsonValue& v, bool indented, int level) {
  switch (v.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined: out += "null"; break;
    case QJsonValue::Bool: out += v.toBool() ? "true" : "false"; break;
    // The shortest digits that read back as the same double.
    case QJsonValue::Double: out += QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest); break;
    case QJsonValue::String: writeString(out, v.toString()); break;
    case QJsonValue::Array: {
      const QJsonArray a = v.toArray();
      out += indented ? "[\n" : "[";
      for (qsizetype i = 0; i < a.size(); ++i) {
        if (indented) indent(out, level + 1);
        writeValue(out, a.at(i), indented, level + 1);
        if (i + 1 < a.size()) out += ',';
        if (indented) out += '\n';
      }
      if (indented) indent(out, level);
      out += ']';
      break;
    }
    case QJsonValue::Object: {
      const QJsonObject o = v.toObject();
      out += indented ? "{\n" : "{";
      qsizetype i = 0;
      for (auto it = o.begin(); it != o.end(); ++it, ++i) {
        if (indented) indent(out, level + 1);
        writeString(out, it.key());
        out += indented ? ": " : ":";
        writeValue(out, it.value(), indented, level + 1);
        // The object iterator has no index, so i counts the members to leave the comma off the
        // last one.
        if (i + 1 < o.size()) out += ',';
        if (indented) out += '\n';
      }
      if (indented) indent(out, level);
      out += '}';
      break;
    }
  }
}

}  // namespace

QByteArray toJsonText(const QJsonValue& value, bool indented) {
  QByteArray out;
  writeValue(out, value, indented, 0);
  if (indented) out += '\n';
  return out;
}

}  // namespace vantorim::common

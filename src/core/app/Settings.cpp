/*
 * Stores the settings as a text file in the Windows registry export format. Each read or write
 * loads and parses the whole file into a Document of sections and values, and nothing is cached
 * between calls. A write changes that document and saves the whole file again through
 * writeFileSafely. load also repairs the file: a damaged one is first copied to a numbered
 * ".damaged-" backup and then rewritten with only its readable values, and a missing file or main
 * key is created. Section paths and value names are matched ignoring case.
 */
#include "core/app/Settings.h"
#include "core/app/OptionValues.h"

#include "core/app/SettingsAdapter.h"
#include "core/common/LogCategories.h"
#include "core/platform/SpecialFolders.h"
#include "core/platform/FileAccess.h"
#include "core/platform/SafeWrite.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

namespace vantorim::app {

namespace {

constexpr char kHeader[] = "Windows Registry Editor Version 5.00";
constexpr char kRoot[] = "HKEY_CURRENT_USER";

enum ValueType { TypeString = 0, TypeDword = 1, TypeOther = 2 };

struct Value {
  QString name;  // "@" for the default value
  ValueType type = TypeString;
  QString text;         // TypeString: the text; TypeOther: everything after '='
  std::uint32_t dword = 0;
};

struct Section {
  QString path;
  QList<Value> values;

  // Replaces the value of that name (names ignore case) or appends it.
  void set(const Value& v) {
    for (Value& old : values)
      if (old.name.compare(v.name, Qt::CaseInsensitive) == 0) {
        old = v;
        return;
      }
    values.push_back(v);
  }
};

// An empty subKey gives the main key's path; any other is appended after a backslash to form a
// subsection path.
QString keyPath(const QString& subKey) {
  QString path = QString::fromLatin1(kRoot) + QString::fromLatin1(keys::Key);
  if (!subKey.isEmpty()) path += '\\' + subKey;
  return path;
}

// Reads a quoted string starting at text[pos] == '"'; handles \\ and \" escapes.
std::optional<QString> readQuoted(const QString& text, qsizetype& pos) {
  if (pos >= text.size() || text[pos] != '"') return std::nullopt;
  QString out;
  for (++pos; pos < text.size(); ++pos) {
    const QChar c = text[pos];
    if (c == '\\') {
      if (pos + 1 >= text.size()) return std::nullopt;
      out += text[++pos];
    } else if (c == '"') {
      ++pos;
      return out;
    } else {
      out += c;
    }
  }
  return std::nullopt;
}

// This is the inverse of readQuoted: only backslash and quote are escaped, so any text read back
// comes out unchanged.
QString quote(const QString& s) {
  QString out;
  out.reserve(s.size() + 2);
  out += '"';
  for (const QChar c : s) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  out += '"';
  return out;
}

// For example, "Zeit"=dword:00000001 gives TypeDword with value 1, while dword:1 is refused
// because exactly eight hex digits are required. A quoted value must end at its closing quote. A
// "hex" value or "-" is kept verbatim so it can be written back unchanged.
bool parseValueLine(const QString& line, Value& v) {
  qsizetype pos = 0;
  if (line.startsWith('@')) {
    v.name = QStringLiteral("@");
    pos = 1;
  } else {
    auto name = readQuoted(line, pos);
    if (!name) return false;
    v.name = *name;
  }
  if (pos >= line.size() || line[pos] != '=') return false;
  ++pos;
  const QString rest = line.mid(pos);
  if (rest.startsWith('"')) {
    qsizetype p = 0;
    auto text = readQuoted(rest, p);
    if (!text || p != rest.size()) return false;
    v.type = TypeString;
    v.text = *text;
    return true;
  }
  if (rest.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
    const QString hex = rest.mid(6);
    if (hex.size() != 8) return false;
    bool ok = false;
    const uint value = hex.toUInt(&ok, 16);
    if (!ok) return false;
    v.type = TypeDword;
    v.dword = value;
    return true;
  }
  if (rest.startsWith(QLatin1String("hex"), Qt::CaseInsensitive) || rest == QLatin1String("-")) {
    v.type = TypeOther;
    v.text = rest;
    return true;
  }
  return false;
}

// A UTF-16LE byte order mark selects UTF-16; anything else is read as UTF-8, with an optional
// UTF-8 mark stripped. ok turns false on any invalid sequence.
QString decodeStoreBytes(const QByteArray& bytes, bool& ok) {
  ok = true;
  if (bytes.startsWith("\xFF\xFE")) {
    QStringDecoder dec(QStringDecoder::Utf16LE);
    QString s = dec.decode(bytes.mid(2));
    ok = !dec.hasError();
    return s;
  }
  QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString s = dec.decode(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
  ok = !dec.hasError();
  return s;
}

}  // namespace

// Holds the sections in file order, which serialize keeps, so untouched sections and values are
// written back where they were.
struct SettingsStore::Document {
  QList<Section> sections;

  Section* find(const QString& path) {
    for (Section& s : sections)
      if (s.path.compare(path, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
  }
  Section& ensure(const QString& path) {
    if (Section* s = find(path)) return *s;
    sections.push_back({path, {}});
    return sections.back();
  }
  const Value* value(const QString& name, const QString& subKey) {
    Section* s = find(keyPath(subKey));
    if (!s) return nullptr;
    for (const Value& v : s->values)
      if (v.name.compare(name, Qt::CaseInsensitive) == 0) return &v;
    return nullptr;
  }
  std::optional<QString> string(const QString& name, const QString& subKey = {}) {
    const Value* v = value(name, subKey);
    // A value stored with the wrong type reads as absent, just like a missing one, so the caller
    // falls back to its default.
    if (!v || v->type != TypeString) return std::nullopt;
    return v->text;
  }
  std::optional<std::uint32_t> dword(const QString& name, const QString& subKey = {}) {
    const Value* v = value(name, subKey);
    if (!v || v->type != TypeDword) return std::nullopt;
    return v->dword;
  }

  // Parses the text value by value: a line that cannot be read is skipped (its
  // value takes its default), the others are kept. False when anything was
  // skipped or the header is missing. With `badBytes`, lines holding
  // undecodable bytes (U+FFFD) count as unreadable.
  bool parse(const QString& text, bool badBytes = false) {
    // Lines are split on '\n' and a trailing '\r' is removed, so both CRLF and LF files parse.
    QStringList lines = text.split('\n');
    for (QString& l : lines)
      if (l.endsWith('\r')) l.chop(1);
    qsizetype i = 0;
    while (i < lines.size() && lines[i].trimmed().isEmpty()) ++i;
    bool clean = true;
    // A missing header is noted as damage, but parsing goes on from that line.
    if (i < lines.size() && lines[i].trimmed() == QLatin1String(kHeader)) ++i;
    else clean = false;
    Section* current = nullptr;
    for (; i < lines.size(); ++i) {
      QString line = lines[i].trimmed();
      if (line.isEmpty() || line.startsWith(';')) continue;
      if (badBytes && line.contains(QChar::ReplacementCharacter)) {
        clean = false;
        // A damaged section name: its values cannot be placed.
        if (line.startsWith('[')) current = nullptr;
        continue;
      }
      if (line.startsWith('[')) {
        // "[]" is refused by the length test, so a section path is never empty.
        if (!line.endsWith(']') || line.size() < 3) {
          clean = false;
          current = nullptr;
          continue;
        }
        current = &ensure(line.mid(1, line.size() - 2));
        continue;
      }
      if (!current) {
        clean = false;
        continue;
      }
      // Binary values continue on following lines ending in '\'.
      while (line.endsWith('\\') && !line.endsWith('"') && line.contains(QLatin1String("=hex")) &&
             i + 1 < lines.size()) {
        line.chop(1);
        line = (line + lines[++i].trimmed()).trimmed();
      }
      // A continuation with nothing after it would swallow the next line once written.
      while (line.endsWith('\\') && line.contains(QLatin1String("=hex"))) {
        line.chop(1);
        line = line.trimmed();
      }
      Value v;
      if (!parseValueLine(line, v)) {
        clean = false;
        continue;
      }
      // Through set, a later value with the same name replaces the earlier one, so duplicates
      // collapse to the last one.
      current->set(v);
    }
    return clean;
  }

  QByteArray serialize() const {
    // The output uses CRLF line ends, UTF-8 without a byte order mark, and a blank line after each
    // section. Dwords are written as eight zero-padded lowercase hex digits, the form
    // parseValueLine requires.
    QString out = QString::fromLatin1(kHeader) + QStringLiteral("\r\n\r\n");
    for (const Section& s : sections) {
      out += '[' + s.path + QStringLiteral("]\r\n");
      for (const Value& v : s.values) {
        out += v.name == QLatin1String("@") ? QStringLiteral("@") : quote(v.name);
        out += '=';
        switch (v.type) {
          case TypeString: out += quote(v.text); break;
          case TypeDword: out += QStringLiteral("dword:%1").arg(v.dword, 8, 16, QChar('0')); break;
          case TypeOther: out += v.text; break;
        }
        out += QStringLiteral("\r\n");
      }
      out += QStringLiteral("\r\n");
    }
    return out.toUtf8();
  }
};

SettingsStore::SettingsStore() : SettingsStore(defaultFilePath()) {}

// Gives nullopt when the bytes fail to decode or any line was dropped, so only text that parses
// cleanly is rewritten in canonical form.
std::optional<QByteArray> SettingsStore::normalizedText(const QByteArray& bytes) {
  bool ok = false;
  const QString text = decodeStoreBytes(bytes, ok);
  Document doc;
  if (!ok || !doc.parse(text)) return std::nullopt;
  return doc.serialize();
}

SettingsStore::SettingsStore(QString filePath) : m_filePath(std::move(filePath)) {}

QString SettingsStore::defaultFilePath() {
  QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored, as the XDG rule requires, and ~/.config is used
  // instead.
  if (config.isEmpty() || !QDir::isAbsolutePath(config)) config = QDir::homePath() + "/.config";
  return config + "/Belvantic/Vantorim.reg";
}

// Returns false only when the file cannot be read or the damaged file cannot be backed up; in both
// cases the file is not rewritten. On a backup failure, doc still holds the values that could be
// read.
bool SettingsStore::load(Document& doc) {
  doc.sections.clear();
  bool damaged = false;
  const bool existed = platform::entryExists(m_filePath);
  if (existed) {
    QFile file;
    QString why;
    // A FIFO or device in place of the file is never read (it would hang the start).
    if (!platform::openForReading(file, m_filePath, &why)) {
      m_lastError = QStringLiteral("cannot read %1: %2").arg(m_filePath, why);
      qCWarning(lcApp) << "settings:" << m_lastError;
      return false;  // unreadable: defaults, and never overwrite what we cannot read
    }
    bool ok = false;
    const QString text = decodeStoreBytes(file.readAll(), ok);
    file.close();
    // Bad bytes are passed to parse, so lines with replacement characters are dropped one by one
    // instead of the whole file failing.
    damaged = !doc.parse(text, !ok) || !ok;
  }
  if (damaged) {
    // The readable values stay; the file as it was is kept beside the new one
    // before the unreadable lines are dropped, so nothing is lost silently.
    const QString stamp = QDateTime::currentDateTime().toString("yyyyMMdd-hhmmss");
    QString backup = m_filePath + ".damaged-" + stamp;
    // When a backup with the same second's stamp exists, "-1", "-2" and so on are appended until
    // the name is free, and copyNoOverwrite never replaces an existing file.
    for (int n = 1; platform::entryExists(backup); ++n)
      backup = m_filePath + ".damaged-" + stamp + '-' + QString::number(n);
    const platform::OpResult kept = platform::copyNoOverwrite(m_filePath, backup);
    if (!kept) {
      m_lastError = QStringLiteral("cannot keep the damaged settings file %1: %2").arg(m_filePath, kept.error);
      qCWarning(lcApp) << "settings:" << m_lastError;
      return false;  // the good values are read, but the file is not rewritten
    }
    m_backupPath = backup;
    qCWarning(lcApp) << "settings: damaged lines dropped, the file as it was kept as" << backup;
    doc.ensure(keyPath({}));
    // The result of save is not checked: load still returns true, and a write failure is left only
    // in m_lastError.
    save(doc);
    return true;
  }
  // The main key is written as soon as the store is first opened, so later reads and writes find
  // it.
  if (!existed || !doc.find(keyPath({}))) {
    doc.ensure(keyPath({}));
    save(doc);  // the key exists from the first open on
  }
  return true;
}

bool SettingsStore::save(const Document& doc) {
  const QFileInfo info(m_filePath);
  if (const platform::OpResult made = platform::makePath(info.absolutePath()); !made) {
    m_lastError = made.error;
    qCWarning(lcApp) << "settings: cannot make the folder of" << m_filePath << ":" << m_lastError;
    return false;
  }
  // Any failure, either making the folder or writing the file, is kept in m_lastError; success
  // clears it.
  const platform::OpResult written = platform::writeFileSafely(m_filePath, doc.serialize());
  if (!written) {
    m_lastError = platform::writeFailureText(m_filePath, written.error);
    qCWarning(lcApp) << "settings:" << m_lastError;
    return false;
  }
  m_lastError.clear();
  return true;
}

namespace {

// One reading of the store file (a SettingsStore::Document), as the settings
// adapter sees it.
template <class Doc>
class DocumentValues : public StoredValues {
public:
  explicit DocumentValues(Doc& doc) : m_doc(doc) {}
  std::optional<QString> string(const QString& name, const QString& subKey) const override {
    return m_doc.string(name, subKey);
  }
  std::optional<std::uint32_t> dword(const QString& name, const QString& subKey) const override {
    return m_doc.dword(name, subKey);
  }

private:
  Doc& m_doc;
};

}  // namespace

Settings SettingsStore::readAll() {
  Document doc;
  // The result of load is not checked, so an unreadable file yields an empty document and every
  // setting takes its default.
  load(doc);
  return settingsFrom(DocumentValues<Document>(doc));
}

std::optional<QString> SettingsStore::readString(const QString& name, const QString& subKey) {
  Document doc;
  load(doc);
  return doc.string(name, subKey);
}

std::optional<std::uint32_t> SettingsStore::readDword(const QString& name, const QString& subKey) {
  Document doc;
  load(doc);
  return doc.dword(name, subKey);
}

std::optional<bool> SettingsStore::readBool(const QString& name, const QString& subKey) {
  const auto v = readDword(name, subKey);
  if (!v) return std::nullopt;
  // Any nonzero dword reads as true; a string value of that name reads as absent.
  return *v != 0;
}

bool SettingsStore::writeValue(const QString& name, const QString& subKey, int type,
                               const QString& text, std::uint32_t dword) {
  Document doc;
  if (!load(doc)) return false;
  // The main key is ensured before the subkey, so in a new file its section comes first.
  doc.ensure(keyPath({}));
  // The int type is cast straight back to ValueType, and writeString and writeDword pass only
  // TypeString or TypeDword.
  doc.ensure(keyPath(subKey)).set({name, static_cast<ValueType>(type), text, dword});
  return save(doc);
}

bool SettingsStore::writeString(const QString& name, const QString& value, const QString& subKey) {
  return writeValue(name, subKey, TypeString, value, 0);
}

bool SettingsStore::writeDword(const QString& name, std::uint32_t value, const QString& subKey) {
  return writeValue(name, subKey, TypeDword, {}, value);
}

bool SettingsStore::writeBool(const QString& name, bool value, const QString& subKey) {
  return writeDword(name, value ? 1u : 0u, subKey);
}

MediaTypeFlags SettingsStore::readMediaTypes() {
  Document doc;
  load(doc);
  return mediaTypesFrom(DocumentValues<Document>(doc));
}

bool SettingsStore::writeMediaTypes(const MediaTypeFlags& flags) {
  Document doc;
  if (!load(doc)) return false;
  Section& section = doc.ensure(keyPath(QString::fromLatin1(keys::MediaTypesSubKey)));
  // Flag i is stored under MediaTypeNames[i], as 1 or 0.
  for (std::size_t i = 0; i < flags.size(); ++i)
    section.set({QString::fromLatin1(keys::MediaTypeNames[i]), TypeDword, {}, flags[i] ? 1u : 0u});
  return save(doc);
}

bool SettingsStore::deleteKey() {
  Document doc;
  if (!load(doc)) return false;
  const QString key = keyPath({});
  doc.sections.removeIf([&](const Section& s) {
    // The prefix includes the backslash, so only true subsections go, and a sibling key whose name
    // merely starts with the same text survives. The next load finds no main key and creates it
    // again.
    return s.path.compare(key, Qt::CaseInsensitive) == 0 ||
           s.path.startsWith(key + '\\', Qt::CaseInsensitive);
  });
  return save(doc);
}

}  // namespace vantorim::app

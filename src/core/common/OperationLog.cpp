#include "core/common/OperationLog.h"

#include "core/common/LogCategories.h"
#include "core/common/TextFile.h"
#include "core/platform/DirectoryWalker.h"
#include "core/platform/FileAccess.h"
#include "core/platform/NativePath.h"

#include <QFile>
#include <QStringDecoder>

namespace vantorim::common {

namespace {

QList<QByteArray> splitByteLines(const QByteArray& bytes) {
  QList<QByteArray> lines;
  qsizetype start = 0;
  const qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(bytes.mid(start, i - start));
      if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  if (start < n) lines.push_back(bytes.mid(start));
  return lines;
}

bool isNumberLine(const QByteArray& line) {
  if (line.isEmpty()) return false;
  for (const char c : line)
    if (!((c >= '0' && c <= '9') || c == '.' || c == ',' || c == '-' || c == '+' || c == 'E' || c == 'e'))
      return false;
  return true;
}

// A tagged value of a record, as the attribute record writes them
// ("M 0100664", "T 1700000000.123456789"): a capital letter, a blank, a number.
bool isTaggedNumberLine(const QByteArray& line) {
  return line.size() >= 3 && line[0] >= 'A' && line[0] <= 'Z' && line[1] == ' ' && isNumberLine(line.mid(2));
}

// The start of an attribute record: its mode (0..4), then its format tag or
// its first path. Such a record stays a log even when a name inside it is
// broken (an older build wrote line breaks of names as they were).
bool startsAsAttributeRecord(const QList<QByteArray>& lines) {
  return lines.size() >= 2 && lines[0].size() == 1 && lines[0][0] >= '0' && lines[0][0] <= '4' &&
         (lines[1].startsWith('/') || lines[1].startsWith("%/") || isTaggedNumberLine(lines[1]));
}

bool couldBeCutLogLine(const QByteArray& line) {
  if (line.startsWith('/') || line.startsWith('%') || isNumberLine(line) || isTaggedNumberLine(line)) return true;
  return line.size() <= 2 && line[0] >= 'A' && line[0] <= 'Z' && (line.size() == 1 || line[1] == ' ');
}

bool validUtf8(const QByteArray& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString decoded = utf8.decode(bytes);  // decoding is lazy: the conversion must happen
  return !utf8.hasError();
}

QString parentOf(const QString& path) {
  const qsizetype cut = path.lastIndexOf(u'/');
  return cut <= 0 ? QStringLiteral("/") : path.left(cut);
}

}  // namespace

bool looksLikeOperationLog(const QByteArray& bytes) {
  if (bytes.contains('\0')) return false;
  QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
  QList<QByteArray> lines = splitByteLines(body);
  // A last line without its line break was cut while it was written: the
  // start of a log line there does not make the file something else.
  if (lines.size() > 1 && !body.endsWith('\n') && !body.endsWith('\r') && couldBeCutLogLine(lines.back()))
    lines.removeLast();
  if (startsAsAttributeRecord(lines)) return true;
  for (const QByteArray& line : lines) {
    if (line.isEmpty() || line.startsWith('/') || line.startsWith("%/") || line == kLogEndLine || isNumberLine(line) ||
        isTaggedNumberLine(line))
      continue;
    return false;
  }
  return true;
}

QString logPathRefusal(const QString& path) {
  const platform::EntryStat st = platform::statPath(path);
  if (!st.ok) return {};  // missing: a new log
  switch (st.kind) {
    case platform::EntryKind::Symlink:
      return QStringLiteral("the log path %1 is a symbolic link").arg(platform::displayPath(path));
    case platform::EntryKind::Folder:
      return QStringLiteral("the log path %1 is a folder").arg(platform::displayPath(path));
    case platform::EntryKind::Other:
      return QStringLiteral("the log path %1 is not a plain file").arg(platform::displayPath(path));
    case platform::EntryKind::File:
      break;
  }
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};  // unreadable: begin() reports what writing says
  // A log of a huge run is still a log; its start tells enough.
  QByteArray head = f.read(64 * 1024);
  if (!f.atEnd()) head.truncate(head.lastIndexOf('\n') + 1);
  if (!looksLikeOperationLog(head))
    return QStringLiteral("%1 exists and is not an operation log; it is left as it is")
        .arg(platform::displayPath(path));
  return {};
}

QByteArray logLine(const QString& path) {
  const QByteArray bytes = platform::nativePath(path);
  if (!bytes.contains('\n') && !bytes.contains('\r')) return bytes + "\r\n";
  QByteArray line;
  line.reserve(bytes.size() + 16);
  line += '%';
  for (const char c : bytes) {
    if (c == '%') line += "%25";
    else if (c == '\r') line += "%0D";
    else if (c == '\n') line += "%0A";
    else line += c;
  }
  return line + "\r\n";
}

QString pathFromLogLine(const QByteArray& line) {
  if (!line.startsWith('%')) return platform::pathFromNative(line);
  QByteArray bytes;
  bytes.reserve(line.size());
  for (qsizetype i = 1; i < line.size(); ++i) {
    if (line[i] == '%' && i + 2 < line.size()) {
      const QByteArray code = line.mid(i + 1, 2);
      if (code == "25" || code == "0D" || code == "0A") {
        bytes += code == "25" ? '%' : code == "0D" ? '\r' : '\n';
        i += 2;
        continue;
      }
    }
    bytes += line[i];
  }
  return platform::pathFromNative(bytes);
}

platform::OpResult OperationLog::begin(const QString& path) {
  m_file.close();
  m_path = path;
  m_buffer.clear();
  m_recordedLines = 0;
  m_error.clear();
  m_refused = false;
  m_started = false;
  m_begun = true;
  if (const QString why = logPathRefusal(path); !why.isEmpty()) {
    m_refused = true;
    m_error = why;
    qCWarning(lcCommon) << "operation log refused:" << why;
    return platform::OpResult::failure(why);
  }
  platform::OpResult made = platform::makePath(parentOf(path));
  if (made) made = platform::LogFile::checkWritable(path);
  if (!made) {
    m_error = made.error;
    qCWarning(lcCommon) << "operation log" << platform::displayPath(path) << "cannot be written:" << made.error;
  }
  return made;
}

platform::OpResult OperationLog::startEmpty() {
  if (!m_error.isEmpty()) return platform::OpResult::failure(m_error);
  if (m_started) return platform::OpResult::success();
  const platform::OpResult r = m_file.openEmpty(m_path);
  m_started = r.ok;
  if (!r) m_error = r.error;
  return r;
}

void OperationLog::record(const QString& before, const QString& after) {
  m_buffer += logLine(before);
  m_buffer += logLine(after);
  m_recordedLines += 2;
}

platform::OpResult OperationLog::flush() {
  if (!m_error.isEmpty()) return platform::OpResult::failure(m_error);
  if (m_buffer.isEmpty()) return platform::OpResult::success();
  if (!m_begun) return platform::OpResult::failure(QStringLiteral("the log was not begun"));
  platform::OpResult r = platform::OpResult::success();
  if (!m_started) {
    r = m_file.openEmpty(m_path);
    m_started = r.ok;
  }
  if (r) r = m_file.append(m_buffer);
  m_buffer.clear();
  if (!r) {
    m_error = r.error;
    qCWarning(lcCommon) << "operation log" << platform::displayPath(m_path) << "write failed:" << r.error;
  }
  return r;
}

platform::OpResult OperationLog::finish(const QStringList& donePairs) {
  if (m_refused) {
    m_buffer.clear();
    return platform::OpResult::failure(m_error);
  }
  if (!m_started && donePairs.isEmpty()) {
    // Nothing reached the file: the previous log stays as it was.
    m_buffer.clear();
    return m_error.isEmpty() ? platform::OpResult::success() : platform::OpResult::failure(m_error);
  }
  if (m_error.isEmpty() && donePairs.size() == m_recordedLines) {
    m_buffer += kLogEndLine;
    m_buffer += "\r\n";
    const platform::OpResult r = flush();
    m_file.close();
    return r;
  }
  // Pairs were recorded ahead of operations that did not happen (a failure,
  // a cancel, a write that failed): the file gets exactly the done pairs, put
  // in place whole. When even that fails, the file keeps what was written
  // ahead: every done pair, and pairs that undo finds never carried out.
  m_buffer.clear();
  m_file.close();
  QByteArray bytes;
  for (const QString& line : donePairs) bytes += logLine(line);
  bytes += kLogEndLine;
  bytes += "\r\n";
  QString error;
  if (!writeFileAtomic(m_path, bytes, &error)) {
    if (m_error.isEmpty()) m_error = error;
    qCWarning(lcCommon) << "operation log" << platform::displayPath(m_path) << "could not be completed:" << error;
    return platform::OpResult::failure(m_error);
  }
  m_started = true;
  return platform::OpResult::success();  // the file holds exactly the done pairs (error() still tells what failed)
}

std::optional<LogContents> readLog(const QString& path, QString* error) {
  QFile f;
  QString why;
  if (!platform::openOwnFileForReading(f, path, &why)) {
    if (error) *error = why;
    return std::nullopt;
  }
  QByteArray bytes = f.readAll();
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  const bool utf8 = validUtf8(bytes);
  QList<QByteArray> lines = splitByteLines(bytes);
  LogContents contents;
  // A last line without its line break was cut while it was written.
  if (!bytes.isEmpty() && bytes.back() != '\n' && bytes.back() != '\r') {
    lines.removeLast();
    ++contents.cutLines;
  }
  if (!lines.isEmpty() && lines.back() == kLogEndLine) {
    lines.removeLast();
    contents.finished = true;
  }
  if (lines.size() % 2 != 0) {
    lines.removeLast();
    ++contents.cutLines;
  }
  for (qsizetype k = 0; k + 1 < lines.size(); k += 2) {
    LogPair raw{pathFromLogLine(lines[k]), pathFromLogLine(lines[k + 1])};
    if (!utf8 && !platform::entryExists(raw.after)) {
      // An older log in Windows-1252: its names are valid UTF-8 on disk.
      LogPair legacy{decodeWindows1252(lines[k]), decodeWindows1252(lines[k + 1])};
      if (platform::entryExists(legacy.after)) raw = legacy;
    }
    contents.pairs.append(raw);
  }
  return contents;
}

std::optional<QList<LogPair>> readLogPairs(const QString& path, QString* error) {
  std::optional<LogContents> contents = readLog(path, error);
  if (!contents) return std::nullopt;
  return std::move(contents->pairs);
}

UndoOutcome undoPairs(const QList<LogPair>& pairs, bool runFinished) {
  UndoOutcome out;
  out.logRead = true;
  // A run that did not end: its last done step is the last pair whose old
  // name is gone (a later step of the run never refills it); the pairs after
  // it were recorded ahead and never carried out.
  qsizetype lastDone = pairs.size() - 1;
  if (!runFinished)
    while (lastDone >= 0 && platform::entryExists(pairs[lastDone].before)) --lastDone;
  for (qsizetype k = pairs.size() - 1; k >= 0; --k) {
    const LogPair& p = pairs[k];
    if (k > lastDone) {
      ++out.notCarriedOut;
      continue;
    }
    platform::OpResult r = platform::OpResult::success();
    if (!p.before.startsWith(u'/') || !p.after.startsWith(u'/'))
      r = platform::OpResult::failure(QStringLiteral("not a pair of absolute paths"));
    if (r && !platform::entryExists(p.after)) {
      if (platform::entryExists(p.before)) {
        ++out.notCarriedOut;  // recorded ahead, never done
        continue;
      }
      r = platform::OpResult::failure(platform::ErrorCode::NoLongerThere,
                                      QStringLiteral("%1 is not there").arg(platform::displayPath(p.after)), p.after);
    }
    if (r) r = platform::makePath(parentOf(p.before));  // its folder may have been removed since
    if (r) r = platform::renameNoReplace(p.after, p.before);
    // A change of letter case only: on a file system that folds case both names answer.
    const bool caseOnly = p.before.compare(p.after, Qt::CaseInsensitive) == 0;
    if (r && (!platform::entryExists(p.before) || (!caseOnly && platform::entryExists(p.after))))
      r = platform::OpResult::failure(QStringLiteral("%1 is not back").arg(platform::displayPath(p.before)));
    if (r) {
      ++out.restored;
      out.restoredPairs.append(p);
    } else {
      ++out.failed;
      out.failedPairs.append(p);
      out.reasons.append(ItemFailure::of(p.after, p.before, r));
      qCWarning(lcCommon) << "undo:" << platform::displayPath(p.after) << "not restored to"
                          << platform::displayPath(p.before) << ":" << r.error;
    }
  }
  qCInfo(lcCommon) << "undo:" << out.restored << "restored," << out.failed << "not restored,"
                   << out.notCarriedOut << "never carried out";
  return out;
}

UndoOutcome undoLog(const QString& path) {
  QString error;
  const std::optional<LogContents> contents = readLog(path, &error);
  if (!contents) {
    UndoOutcome out;
    out.readError = error;
    qCInfo(lcCommon) << "undo: no log at" << platform::displayPath(path) << ":" << error;
    return out;
  }
  UndoOutcome out = undoPairs(contents->pairs, contents->finished);
  out.cutLines = contents->cutLines;
  if (out.cutLines > 0)
    qCWarning(lcCommon) << "undo:" << platform::displayPath(path) << "ends in a cut entry of" << out.cutLines
                        << "lines, left out";
  return out;
}

}  // namespace vantorim::common

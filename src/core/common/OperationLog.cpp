#include "core/common/OperationLog.h"

#include "core/common/LogCategories.h"
#include "core/common/TextFile.h"
#include "core/platform/DirectoryWalker.h"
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
  for (const QByteArray& line : splitByteLines(body)) {
    if (line.isEmpty() || line.startsWith('/') || isNumberLine(line)) continue;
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

QByteArray logLine(const QString& path) { return platform::nativePath(path) + "\r\n"; }

platform::OpResult OperationLog::begin(const QString& path) {
  m_path = path;
  m_buffer.clear();
  m_recordedLines = 0;
  m_error.clear();
  m_refused = false;
  if (const QString why = logPathRefusal(path); !why.isEmpty()) {
    m_refused = true;
    m_error = why;
    qCWarning(lcCommon) << "operation log refused:" << why;
    return platform::OpResult::failure(why);
  }
  platform::OpResult made = platform::makePath(parentOf(path));
  if (made) made = m_file.openEmpty(path);
  if (!made) {
    m_error = made.error;
    qCWarning(lcCommon) << "operation log" << platform::displayPath(path) << "cannot be written:" << made.error;
  }
  return made;
}

void OperationLog::record(const QString& before, const QString& after) {
  m_buffer += logLine(before);
  m_buffer += logLine(after);
  m_recordedLines += 2;
}

platform::OpResult OperationLog::flush() {
  if (m_buffer.isEmpty() || !m_file.isOpen()) return platform::OpResult::success();
  const platform::OpResult r = m_file.append(m_buffer);
  m_buffer.clear();
  if (!r && m_error.isEmpty()) {
    m_error = r.error;
    qCWarning(lcCommon) << "operation log" << platform::displayPath(m_path) << "write failed:" << r.error;
  }
  return r;
}

platform::OpResult OperationLog::finish(const QStringList& donePairs) {
  if (!m_file.isOpen()) {
    m_buffer.clear();
    return m_error.isEmpty() ? platform::OpResult::success() : platform::OpResult::failure(m_error);
  }
  if (donePairs.size() == m_recordedLines && m_error.isEmpty()) {
    const platform::OpResult r = flush();
    m_file.close();
    return r;
  }
  // Pairs were recorded ahead of operations that did not happen (a failure,
  // a cancel): the file gets exactly the done pairs, put in place whole.
  m_buffer.clear();
  m_file.close();
  QByteArray bytes;
  for (const QString& line : donePairs) bytes += logLine(line);
  QString error;
  if (!writeFileAtomic(m_path, bytes, &error)) {
    if (m_error.isEmpty()) m_error = error;
    qCWarning(lcCommon) << "operation log" << platform::displayPath(m_path) << "could not be completed:" << error;
    return platform::OpResult::failure(error);
  }
  m_error.clear();  // whatever failed on the way, the file now holds exactly the done pairs
  return platform::OpResult::success();
}

std::optional<QList<LogPair>> readLogPairs(const QString& path, QString* error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = f.errorString();
    return std::nullopt;
  }
  QByteArray bytes = f.readAll();
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  const bool utf8 = validUtf8(bytes);
  const QList<QByteArray> lines = splitByteLines(bytes);
  QList<LogPair> pairs;
  for (qsizetype k = 0; k + 1 < lines.size(); k += 2) {
    LogPair raw{platform::pathFromNative(lines[k]), platform::pathFromNative(lines[k + 1])};
    if (!utf8 && !platform::entryExists(raw.after)) {
      // An older log in Windows-1252: its names are valid UTF-8 on disk.
      LogPair legacy{decodeWindows1252(lines[k]), decodeWindows1252(lines[k + 1])};
      if (platform::entryExists(legacy.after)) raw = legacy;
    }
    pairs.append(raw);
  }
  return pairs;
}

UndoOutcome undoPairs(const QList<LogPair>& pairs) {
  UndoOutcome out;
  out.logRead = true;
  for (qsizetype k = pairs.size() - 1; k >= 0; --k) {
    const LogPair& p = pairs[k];
    platform::OpResult r = platform::OpResult::success();
    if (!p.before.startsWith(u'/') || !p.after.startsWith(u'/'))
      r = platform::OpResult::failure(QStringLiteral("not a pair of absolute paths"));
    if (r && !platform::entryExists(p.after))
      r = platform::OpResult::failure(QStringLiteral("%1 is not there").arg(platform::displayPath(p.after)));
    if (r) r = platform::makePath(parentOf(p.before));  // its folder may have been removed since
    if (r) r = platform::renameNoReplace(p.after, p.before);
    if (r) {
      ++out.restored;
    } else {
      ++out.failed;
      out.failedPairs.append(p);
      out.reasons.append(r.error);
      qCWarning(lcCommon) << "undo:" << platform::displayPath(p.after) << "not restored to"
                          << platform::displayPath(p.before) << ":" << r.error;
    }
  }
  qCInfo(lcCommon) << "undo:" << out.restored << "restored," << out.failed << "not restored";
  return out;
}

}  // namespace vantorim::common

#include "CliSupport.h"

#include "CommandRegistry.h"

#include "core/app/Settings.h"
#include "core/common/Journal.h"
#include "core/common/JsonText.h"
#include "core/platform/DirectoryWalker.h"
#include "core/platform/NativePath.h"
#include "core/platform/OptionalThread.h"
#include "core/platform/PathText.h"
#include "core/platform/SpecialFolders.h"
#include "core/platform/Terminal.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>

#include <chrono>
#include <cstdio>

namespace vantorim::cli::support {

QString undoSummary(qsizetype restored, qsizetype failed, qsizetype notCarriedOut, qsizetype cutLines) {
  QString text = QStringLiteral("%1 restored, %2 could not be restored").arg(restored).arg(failed);
  if (notCarriedOut > 0)
    text += QStringLiteral(", %1 recorded but never carried out (left as they are)").arg(notCarriedOut);
  if (cutLines > 0) text += QStringLiteral("; the last entry of the record was cut off and left out");
  return text;
}

QString stoppedByLogText(const QString& logPath, const QString& why, qsizetype done, bool logComplete, bool journal) {
  QString text = journal ? QStringLiteral("stopped: the journal %1 could not be written (%2); ")
                               .arg(platform::displayPath(common::Journal::defaultPath()), why)
                         : QStringLiteral("stopped: the log %1 could not be written (%2); ").arg(logPath, why);
  if (done == 0) return text + QStringLiteral("nothing was changed");
  return text + QStringLiteral("the %1 items changed before are on record%2")
                    .arg(done)
                    .arg(logComplete ? QStringLiteral(": undo with --undo")
                                     : QStringLiteral(" (with entries never carried out, which undo leaves alone): undo with --undo"));
}

namespace {

QJsonObject undoJson(const QString& logPath, const common::UndoOutcome& undo) {
  return QJsonObject{{"log", logPath}, {"logRead", undo.logRead}, {"restored", double(undo.restored)},
                     {"failed", double(undo.failed)}, {"notCarriedOut", double(undo.notCarriedOut)},
                     {"cutLines", double(undo.cutLines)}};
}

// 2, with the reason, when the log cannot be read or holds nothing to undo.
std::optional<int> refuseUnusableLog(const QString& command, const QString& logPath, const common::UndoOutcome& undo) {
  if (!undo.logRead) {
    err() << "vantorim-cli " << command << ": cannot read the log " << logPath << " (" << undo.readError
          << "); nothing undone\n";
    return kExitRefused;
  }
  if (undo.restored + undo.failed + undo.notCarriedOut == 0) {
    err() << "vantorim-cli " << command << ": the log " << logPath
          << (undo.cutLines > 0 ? " holds no complete entry" : " is empty") << "; nothing undone\n";
    return kExitRefused;
  }
  return std::nullopt;
}

void printFailedPairs(const common::UndoOutcome& undo) {
  for (qsizetype i = 0; i < undo.failedPairs.size(); ++i)
    err() << "failed: " << undo.failedPairs[i].after << " -> " << undo.failedPairs[i].before << ": "
          << undo.reasons.value(i).reason << '\n';
}

}  // namespace

int reportLogUndo(const QString& command, const QString& logPath, const common::UndoOutcome& undo, bool asJson) {
  if (asJson) printJson(undoJson(logPath, undo));
  if (const auto refused = refuseUnusableLog(command, logPath, undo)) return *refused;
  if (!asJson) {
    printFailedPairs(undo);
    err() << undoSummary(undo.restored, undo.failed, undo.notCarriedOut, undo.cutLines) << '\n';
  }
  return undo.failed == 0 ? kExitOk : kExitSomeFailed;
}

int reportSortUndo(const QString& command, const QString& logPath, const fileops::SortUndoOutcome& undo, bool asJson,
                   const char* folderKind) {
  const common::UndoOutcome& moves = undo.moves;
  if (asJson) {
    QJsonObject o = undoJson(logPath, moves);
    o["foldersRemoved"] = double(undo.foldersRemoved);
    o["folderListError"] = undo.folderListError;
    printJson(o);
  }
  if (const auto refused = refuseUnusableLog(command, logPath, moves)) return *refused;
  if (!asJson) {
    printFailedPairs(moves);
    err() << undoSummary(moves.restored, moves.failed, moves.notCarriedOut, moves.cutLines) << "; "
          << undo.foldersRemoved << ' ' << folderKind << " folders removed\n";
    if (!undo.folderListError.isEmpty())
      err() << "the list of " << folderKind << " folders was not used: " << undo.folderListError << '\n';
  }
  return moves.failed == 0 ? kExitOk : kExitSomeFailed;
}

std::optional<int> parseArguments(QCommandLineParser& parser, const QString& name,
                                  const QStringList& args) {
  const QCommandLineOption help({"h", "help"}, "Show this help.");
  parser.addOption(help);
  if (!parser.parse(QStringList{"vantorim-cli " + name} + args)) {
    err() << "vantorim-cli " << name << ": " << parser.errorText() << '\n';
    return 2;
  }
  if (parser.isSet(help)) {
    QString text = parser.helpText();
    const qsizetype cut = text.indexOf(" [options]");
    if (text.startsWith("Usage: ") && cut > 0) text.replace(7, cut - 7, "vantorim-cli " + name);
    out() << text;
    return 0;
  }
  return std::nullopt;
}

QString absolutePath(const QString& path) {
  if (path.isEmpty()) return path;
  return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

StoredChoices storedChoices() {
  const app::Settings s = app::SettingsStore().readAll();
  const QString work =
      platform::withSlash(s.Arbeitsverzeichnis.isEmpty() ? platform::defaultWorkingDirectory() : s.Arbeitsverzeichnis);
  return {work, s.Protokolldatei, s.language() == app::lgEnglish};
}

std::optional<QStringList> existingFolders(const QStringList& paths) {
  QStringList out;
  for (const QString& p : paths) {
    if (platform::statPathFollowingLinks(p).kind != platform::EntryKind::Folder) {
      err() << "vantorim-cli: not a folder: ";
      writePath(err(), p);
      err() << '\n';
      return std::nullopt;
    }
    out << platform::absolutePath(p);
  }
  return out;
}

bool existingPaths(const QStringList& paths, const QString& name) {
  if (paths.isEmpty()) {
    err() << "vantorim-cli " << name << ": give at least one file or folder; see --help\n";
    return false;
  }
  for (const QString& p : paths) {
    if (!platform::statPath(p).ok) {
      err() << "vantorim-cli " << name << ": not found: " << p << '\n';
      return false;
    }
  }
  return true;
}

QJsonArray problemsToJson(const std::vector<vantorim::common::ItemFailure>& problems) {
  QJsonArray a;
  for (const auto& p : problems) a.append(QJsonObject{{"path", p.oldPath}, {"reason", p.reason}});
  return a;
}

void printProblems(const std::vector<vantorim::common::ItemFailure>& problems) {
  for (const auto& p : problems) {
    err() << "skipped: ";
    writePath(err(), p.oldPath);
    err() << ": " << p.reason << '\n';
  }
}

void printJsonValue(const QJsonValue& value) {
  out().flush();
  const QByteArray text = common::toJsonText(value);
  std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
  std::fflush(stdout);
}

QCommandLineOption quietOption() {
  return QCommandLineOption("quiet", "Show no progress line on the terminal.");
}

namespace {

QString byteText(qint64 bytes) {
  static const char* const units[] = {"B", "KiB", "MiB", "GiB", "TiB", "PiB"};
  double value = double(bytes);
  int unit = 0;
  while (value >= 1024 && unit < 5) {
    value /= 1024;
    ++unit;
  }
  return unit == 0 ? QStringLiteral("%1 B").arg(bytes)
                   : QStringLiteral("%1 %2").arg(value, 0, 'f', value < 10 ? 1 : 0).arg(QLatin1String(units[unit]));
}

// 1234567 as "1 234 567": readable at a glance while it runs.
QString countText(qint64 n) {
  QString digits = QString::number(n);
  for (qsizetype i = digits.size() - 3; i > 0 && digits[i - 1].isDigit(); i -= 3) digits.insert(i, QChar(' '));
  return digits;
}

void writeError(const QByteArray& bytes) {
  std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
  std::fflush(stderr);
}

}  // namespace

QString ProgressLine::lineText(const QString& command, const char* stage, qint64 items, qint64 total,
                               const QString& noun, qint64 bytes, qint64 elapsedMs, qint64 second,
                               const QString& secondNoun) {
  QString text = command + QStringLiteral(": ");
  if (stage) text += QLatin1String(stage) + QChar(' ');
  text += countText(items);
  if (total > 0) text += QChar('/') + countText(total);
  text += QChar(' ') + noun;
  if (second >= 0 && !secondNoun.isEmpty()) text += QStringLiteral(", ") + countText(second) + QChar(' ') + secondNoun;
  if (bytes >= 0) text += QStringLiteral(", ") + byteText(bytes);
  const qint64 seconds = elapsedMs / 1000;
  text += QStringLiteral(", %1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QChar('0'));
  return text;
}

ProgressLine::ProgressLine(QString command, QString noun, bool quiet, QString secondNoun)
    : m_command(std::move(command)), m_noun(std::move(noun)), m_secondNoun(std::move(secondNoun)) {
  if (quiet || !platform::standardErrorIsTerminal()) return;
  m_clock.start();
  err().flush();
  // No helper thread: the work runs without a progress line.
  m_shown = platform::startOptionalThread(m_thread, [this] { drawLoop(); });
}

ProgressLine::~ProgressLine() { finish(); }

void ProgressLine::setSampler(std::function<void(ProgressLine&)> sampler) {
  const std::lock_guard lock(m_mutex);
  m_sampler = std::move(sampler);
}

void ProgressLine::drawLoop() {
  std::unique_lock lock(m_mutex);
  // Drawn at least once, however short the work.
  do {
    draw();
    m_wake.wait_for(lock, std::chrono::milliseconds(100), [this] { return m_stop; });
  } while (!m_stop);
}

void ProgressLine::draw() {
  if (m_sampler) m_sampler(*this);
  QString text = lineText(m_command, m_stage.load(std::memory_order_relaxed), m_items.load(std::memory_order_relaxed),
                          m_total.load(std::memory_order_relaxed), m_noun, m_bytes.load(std::memory_order_relaxed),
                          m_clock.elapsed(), m_second.load(std::memory_order_relaxed), m_secondNoun);
  // Kept within a narrow terminal's width, so that it never wraps.
  if (text.size() > 79) text = text.left(76) + QStringLiteral("...");
  writeError("\r" + text.toUtf8() + "\x1b[K");
  m_drawn = true;
}

void ProgressLine::clear() {
  if (!m_drawn) return;
  writeError("\r\x1b[K");
  m_drawn = false;
}

void ProgressLine::aside(const std::function<void()>& print) {
  if (!m_shown) {
    print();
    return;
  }
  const std::lock_guard lock(m_mutex);
  clear();
  print();
  err().flush();
}

void ProgressLine::finish() {
  if (!m_shown) return;
  {
    const std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  m_wake.notify_all();
  if (m_thread.joinable()) m_thread.join();
  const std::lock_guard lock(m_mutex);
  clear();
  m_shown = false;
}

}  // namespace vantorim::cli::support

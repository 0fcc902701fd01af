#include "CliSupport.h"

#include "CommandRegistry.h"

#include "core/app/Settings.h"
#include "core/common/JsonText.h"
#include "core/platform/DirectoryWalker.h"
#include "core/platform/SpecialFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>

#include <cstdio>

namespace vantorim::cli::support {

QString undoSummary(qsizetype restored, qsizetype failed, qsizetype notCarriedOut, qsizetype cutLines) {
  QString text = QStringLiteral("%1 restored, %2 could not be restored").arg(restored).arg(failed);
  if (notCarriedOut > 0)
    text += QStringLiteral(", %1 recorded but never carried out (left as they are)").arg(notCarriedOut);
  if (cutLines > 0) text += QStringLiteral("; the last entry of the record was cut off and left out");
  return text;
}

QString stoppedByLogText(const QString& logPath, const QString& why, qsizetype done, bool logComplete) {
  QString text = QStringLiteral("stopped: the log %1 could not be written (%2); ").arg(logPath, why);
  if (done == 0) return text + QStringLiteral("nothing was changed");
  return text + QStringLiteral("the %1 items changed before are on record%2")
                    .arg(done)
                    .arg(logComplete ? QStringLiteral(": undo with --undo")
                                     : QStringLiteral(" (with entries never carried out, which undo leaves alone): undo with --undo"));
}

int reportLogUndo(const QString& command, const QString& logPath, const common::UndoOutcome& undo, bool asJson) {
  if (asJson) {
    printJson(QJsonObject{{"log", logPath}, {"logRead", undo.logRead}, {"restored", double(undo.restored)},
                          {"failed", double(undo.failed)}, {"notCarriedOut", double(undo.notCarriedOut)},
                          {"cutLines", double(undo.cutLines)}});
  }
  if (!undo.logRead) {
    err() << "vantorim-cli " << command << ": cannot read the log " << logPath << " (" << undo.readError
          << "); nothing undone\n";
    return kExitRefused;
  }
  if (undo.empty() || (undo.restored + undo.failed + undo.notCarriedOut == 0)) {
    err() << "vantorim-cli " << command << ": the log " << logPath
          << (undo.cutLines > 0 ? " holds no complete entry" : " is empty") << "; nothing undone\n";
    return kExitRefused;
  }
  if (!asJson) err() << undoSummary(undo.restored, undo.failed, undo.notCarriedOut, undo.cutLines) << '\n';
  return undo.failed == 0 ? kExitOk : kExitSomeFailed;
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
  QString work = s.Arbeitsverzeichnis.isEmpty() ? platform::defaultWorkingDirectory() : s.Arbeitsverzeichnis;
  if (!work.endsWith('/')) work += '/';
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

QJsonArray problemsToJson(const std::vector<vantorim::garbage::ItemProblem>& problems) {
  QJsonArray a;
  for (const auto& p : problems) a.append(QJsonObject{{"path", p.path}, {"reason", p.reason}});
  return a;
}

void printProblems(const std::vector<vantorim::garbage::ItemProblem>& problems) {
  for (const auto& p : problems) {
    err() << "skipped: ";
    writePath(err(), p.path);
    err() << ": " << p.reason << '\n';
  }
}

void printJsonValue(const QJsonValue& value) {
  out().flush();
  const QByteArray text = common::toJsonText(value);
  std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
  std::fflush(stdout);
}

}  // namespace vantorim::cli::support

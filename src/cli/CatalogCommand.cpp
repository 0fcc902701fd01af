// vantorim-cli catalog: builds the catalog of names that `find --catalog` and
// the search panel answer from, and tells its state.

#include "CommandRegistry.h"
#include "CliSupport.h"

#include "core/platform/CancelSignals.h"
#include "core/platform/DirectoryWalker.h"
#include "core/platform/SpecialFolders.h"
#include "core/search/Catalog.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using vantorim::cli::err;
using vantorim::cli::out;
using vantorim::search::Catalog;
namespace support = vantorim::cli::support;

namespace {

const char* const kHelp =
    "Usage: vantorim-cli catalog build [--quiet] [FOLDER...]\n"
    "       vantorim-cli catalog status [--check] [--json]\n"
    "The catalog holds every name below its folders (default: the home folder) with\n"
    "size, times and kind, so that 'vantorim-cli find --catalog' and the search panel\n"
    "answer without walking the disk. It is kept in the working directory\n"
    "(catalog.bin beside the journal).\n\n"
    "  build FOLDER...   walk the folders and save a new catalog of them\n"
    "  status            show the folders, the counts and when it was last checked\n"
    "      --check       first read again the folders that changed since (and save)\n"
    "      --json        print the state as JSON\n"
    "      --quiet       show no progress line on the terminal\n"
    "Exit status: 0 done, 1 some folders could not be read or the catalog not saved,\n"
    "2 no catalog, a refused catalog file or bad usage, 130/143 stopped by a signal.\n";

QString localTime(std::int64_t ns) {
  if (ns <= 0) return QStringLiteral("-");
  return QDateTime::fromMSecsSinceEpoch(ns / 1000000).toLocalTime().toString(Qt::ISODate);
}

int usageError(const QString& message) {
  err() << "vantorim-cli catalog: " << message << "\nSee 'vantorim-cli catalog --help'.\n";
  return support::kExitRefused;
}

int runBuild(const QStringList& args) {
  QStringList folders;
  bool quiet = false;
  for (const QString& a : args) {
    if (a == "--quiet") quiet = true;
    else if (a.startsWith('-') && a.size() > 1) return usageError("unknown option " + a);
    else folders << support::absolutePath(a);
  }
  if (folders.isEmpty()) folders << vantorim::platform::specialFolderPath(vantorim::platform::SpecialFolder::Home);

  const vantorim::platform::CancelSignals stopSignals;
  vantorim::search::CatalogProgress progress;
  QStringList errors;
  Catalog catalog;
  QElapsedTimer timer;
  timer.start();
  bool built = false;
  {
    support::ProgressLine line("catalog", "folders", quiet, "entries");
    line.setSampler([&progress](support::ProgressLine& l) {
      l.update(qint64(progress.folders.load()));
      l.updateSecond(qint64(progress.entries.load()));
    });
    built = catalog.build(folders, stopSignals.flag(), &progress, &errors);
  }
  for (const QString& e : errors) {
    err() << "vantorim-cli catalog: ";
    vantorim::cli::writePath(err(), e);
    err() << '\n';
  }
  if (stopSignals.signalNumber() != 0) {
    err() << "vantorim-cli catalog: stopped; the saved catalog was left as it was\n";
    return stopSignals.exitStatus();
  }
  if (!built) {
    err() << "vantorim-cli catalog: no folder could be read; the saved catalog was left as it was\n";
    return support::kExitRefused;
  }
  const QString path = Catalog::defaultPath();
  const vantorim::platform::OpResult saved = catalog.save(path);
  if (!saved.ok) {
    err() << "vantorim-cli catalog: the catalog was not saved: " << saved.error << '\n';
    return support::kExitSomeFailed;
  }
  out() << catalog.folderCount() << " folders and " << catalog.entryCount() << " entries in "
        << QString::number(double(timer.elapsed()) / 1000.0, 'f', 2) << " s, " << catalog.memoryBytes() / 1024
        << " KiB in memory, saved to ";
  vantorim::cli::writePath(out(), path);
  out() << " (" << QFileInfo(path).size() / 1024 << " KiB)\n";
  return errors.isEmpty() ? support::kExitOk : support::kExitSomeFailed;
}

int runStatus(const QStringList& args) {
  bool json = false, check = false;
  for (const QString& a : args) {
    if (a == "--json") json = true;
    else if (a == "--check") check = true;
    else return usageError("unknown option " + a);
  }
  const QString path = Catalog::defaultPath();
  Catalog catalog;
  QString why;
  QElapsedTimer timer;
  timer.start();
  const Catalog::LoadState state = Catalog::load(path, catalog, &why);
  const double loadSeconds = double(timer.nsecsElapsed()) / 1e9;
  if (state != Catalog::LoadState::Loaded) {
    const QString text = state == Catalog::LoadState::Missing
                             ? QStringLiteral("no catalog yet")
                             : QStringLiteral("the catalog file is refused (%1); the next build makes a new one").arg(why);
    if (json) {
      out() << QJsonDocument(QJsonObject{{"file", path},
                                         {"state", state == Catalog::LoadState::Missing ? "missing" : "refused"},
                                         {"reason", why}})
                   .toJson();
    } else {
      err() << "vantorim-cli catalog: ";
      vantorim::cli::writePath(err(), path);
      err() << ": " << text << '\n';
    }
    return support::kExitRefused;
  }
  std::uint64_t reread = 0;
  bool saveFailed = false;
  if (check) {
    reread = catalog.refresh();
    if (catalog.changed()) {
      const vantorim::platform::OpResult saved = catalog.save(path);
      if (!saved.ok) {
        err() << "vantorim-cli catalog: the catalog was not saved: " << saved.error << '\n';
        saveFailed = true;
      }
    }
  }
  if (json) {
    QJsonObject o{{"file", path},
                  {"state", "loaded"},
                  {"roots", QJsonArray::fromStringList(catalog.roots())},
                  {"folders", double(catalog.folderCount())},
                  {"entries", double(catalog.entryCount())},
                  {"built", localTime(catalog.builtAtNs())},
                  {"checked", localTime(catalog.currentAtNs())},
                  {"memoryBytes", double(catalog.memoryBytes())},
                  {"fileBytes", double(QFileInfo(path).size())},
                  {"loadSeconds", loadSeconds}};
    if (check) o["reread"] = double(reread);
    out() << QJsonDocument(o).toJson();
  } else {
    out() << "file:     ";
    vantorim::cli::writePath(out(), path);
    out() << " (" << QFileInfo(path).size() / 1024 << " KiB, loaded in "
          << QString::number(loadSeconds, 'f', 3) << " s)\n";
    for (const QString& r : catalog.roots()) {
      out() << "folder:   ";
      vantorim::cli::writePath(out(), r);
      out() << '\n';
    }
    out() << "entries:  " << catalog.entryCount() << " in " << catalog.folderCount() << " folders ("
          << catalog.memoryBytes() / 1024 << " KiB in memory)\n";
    out() << "built:    " << localTime(catalog.builtAtNs()) << '\n';
    out() << "checked:  " << localTime(catalog.currentAtNs()) << '\n';
    if (check) out() << "read again: " << reread << " folders\n";
  }
  return saveFailed ? support::kExitSomeFailed : support::kExitOk;
}

int runCatalog(const QStringList& args) {
  if (args.isEmpty()) return usageError("say 'build' or 'status'");
  const QString& what = args.first();
  if (what == "--help" || what == "-h") {
    out() << kHelp;
    return support::kExitOk;
  }
  if (what == "build") return runBuild(args.mid(1));
  if (what == "status") return runStatus(args.mid(1));
  return usageError("unknown action " + what);
}

const bool registered = vantorim::cli::registerCommand(
    {"catalog", "build the catalog of names for instant search, or show its state", &runCatalog});

}  // namespace

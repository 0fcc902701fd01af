#include "core/garbage/JpegTester.h"

#include "core/garbage/FileGathering.h"
#include "core/garbage/GarbageRun.h"
#include "core/garbage/JpegSegments.h"
#include "core/common/LogCategories.h"
#include "core/common/OperationLog.h"
#include "core/platform/NativePath.h"
#include "core/platform/DirectoryWalker.h"
#include "core/platform/FileAccess.h"
#include "core/platform/NativePath.h"
#include "core/platform/FileOps.h"
#include "core/platform/SafeWrite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace vantorim::garbage {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("vantorim::garbage", text); }

QString withSlash(const QString& folder) {
  return folder.endsWith('/') ? folder : folder + '/';
}

// Intact, damaged, or (empty) not readable.
std::optional<bool> jpegComplete(const QString& path, QString* error) {
  QFile f;
  if (!platform::openForReading(f, path, error)) return std::nullopt;
  return findImageEnd(f, f.size()).has_value();
}

}  // namespace

bool IsJpegComplete(const QString& path) { return jpegComplete(path, nullptr).value_or(false); }

QString damagedFilesFolder(const QString& targetFolder, const QString& workingDirectory,
                           app::TLanguage language) {
  const QString base = targetFolder.isEmpty() ? workingDirectory : targetFolder;
  return withSlash(base) + (language == app::lgEnglish ? "Invalid" : "Defekt") + '/';
}

QString damagedFileName(const QString& fileName, int number, qint64 totalFiles,
                        app::TLanguage language) {
  const int digits = static_cast<int>(QString::number(std::max<qint64>(totalFiles, 1)).size());
  return QString(language == app::lgEnglish ? "Invalid" : "Defekt") +
         QStringLiteral("%1").arg(number, digits, 10, QLatin1Char('0')) + '_' + fileName;
}

QStringList damagedFilesFolders(const QString& targetFolder, const QString& workingDirectory) {
  return {damagedFilesFolder(targetFolder, workingDirectory, app::lgGerman),
          damagedFilesFolder(targetFolder, workingDirectory, app::lgEnglish)};
}

QStringList collectJpegFiles(const QStringList& paths, const RunControl& control,
                             const QStringList& skipFolders) {
  QStringList files;
  for (const QString& p : paths) {
    if (platform::statPath(p).kind == platform::EntryKind::Folder) {
      QStringList skipped;
      const QString root = withSlash(QDir::cleanPath(QFileInfo(p).absoluteFilePath()));
      for (const QString& folder : skipFolders) {
        const QString clean = withSlash(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
        if (!root.startsWith(clean)) skipped << clean;
      }
      QStringList found;
      const bool finished = gatherBelow(p, kJpegMasks, GatherWhat::Files, control,
                                        [&](const FoundEntry& e) {
                                          if (e.kind != FoundEntry::Kind::File) return;
                                          const QString abs = QFileInfo(e.path).absoluteFilePath();
                                          for (const QString& s : skipped)
                                            if (abs.startsWith(s)) return;
                                          found << e.path;
                                          if (found.size() % 250 == 0)
                                            control.report(RunStage::GatherFiles,
                                                           files.size() + found.size(), 0);
                                        });
      std::sort(found.begin(), found.end());
      files << found;
      if (!finished) break;
    } else {
      files << p;
    }
  }
  control.report(RunStage::GatherFiles, files.size(), files.size());
  return files;
}

JpegTestResult TestJpegFiles(const QStringList& files, const JpegTestOptions& options,
                             const RunControl& control) {
  JpegTestResult result;
  result.damagedFolder =
      damagedFilesFolder(options.targetFolder, options.workingDirectory, options.language);
  const bool move = options.mode == JpegTestOptions::Mode::Move;
  // The new record replaces the old one when the first file moves; a run
  // that moves nothing leaves it alone. A record that cannot be used stops a
  // move run before it starts.
  common::OperationLog record;
  const platform::OpResult began = record.begin(withSlash(options.workingDirectory) + options.protocolFile);
  if (record.refused() || (!began && move)) {
    result.undoRecordError = record.error();
    result.refused = true;
    qCWarning(lcGarbage) << "JPEG test: undo record unusable:" << record.error();
    return result;
  }
  // First the test: every damaged file that can go gets its step (a move or a
  // copy into the damaged-files folder). A cancel ends the test; the files
  // found damaged up to there are still handled.
  QList<common::RunStep> steps;
  std::vector<std::size_t> damagedOf;  // the step's entry in result.damaged
  int number = 0;
  for (const QString& path : files) {
    if (control.cancelled()) {
      result.cancelled = true;
      break;
    }
    QString error;
    const std::optional<bool> complete = jpegComplete(path, &error);
    ++result.tested;
    control.report(RunStage::TestJpegs, result.tested, files.size(), path);
    if (!complete) {
      result.problems.push_back({path, error});
      continue;
    }
    if (*complete) continue;
    const QString target = result.damagedFolder +
                           damagedFileName(QFileInfo(path).fileName(), ++number, files.size(),
                                           options.language);
    platform::OpResult r = platform::makePath(result.damagedFolder);
    // A taken name is found before the move is recorded: a run that can move
    // nothing leaves the previous record alone.
    if (r && platform::entryExists(target)) r = platform::OpResult::failure(platform::systemErrorText(EEXIST));
    result.damaged.emplace_back(path, QString());
    if (!r) {
      qCWarning(lcGarbage) << "JPEG test:" << platform::displayPath(path) << "not moved or copied:" << r.error;
      result.problems.push_back({path, r.error});
      continue;
    }
    common::RunStep step;
    step.kind = move ? common::ChangeKind::Moved : common::ChangeKind::Copied;
    step.from = path;
    step.to = target;
    step.item = steps.size();
    step.itemFrom = path;
    step.itemTo = target;
    steps << step;
    damagedOf.push_back(result.damaged.size() - 1);
  }

  // Then the moves or copies, as a run in the journal ("jpeg-mover"); the
  // moves are recorded in the undo record too, each batch ahead of its files.
  common::RunRecorder journal;
  if (!steps.isEmpty()) {
    if (const platform::OpResult begun = journal.begin(QStringLiteral("jpeg-mover"), runFolders(steps)); !begun) {
      result.refused = true;
      result.undoRecordError = begun.error;
      result.journal.refused = true;
      result.journal.error = begun.error;
      qCWarning(lcGarbage) << "JPEG test: the journal cannot be written, nothing moved or copied:" << begun.error;
      for (const std::size_t k : damagedOf)
        result.problems.push_back({result.damaged[k].first,
                                   tr("not moved or copied: the journal cannot be written (%1)").arg(begun.error)});
      return result;
    }
  }
  if (!move && began) record.startEmpty();  // a copy run cannot be undone: its record is empty
  std::vector<bool> handled(damagedOf.size(), false);
  common::RunExecution exec;
  exec.steps = steps;
  exec.itemCount = steps.size();
  exec.journal = &journal;
  exec.log = &record;
  exec.logSteps = move;
  exec.act = [&](common::RunStep& step) {
    const platform::OpResult r =
        move ? platform::renameNoReplace(step.from, step.to) : platform::copyNoOverwrite(step.from, step.to);
    if (r) handled[std::size_t(step.item)] = true;
    return r;
  };
  // A cancel that ended the test does not stop the files found before it.
  common::RunHooks hooks;
  if (!result.cancelled) hooks.cancel = control.cancel;
  const common::RunOutcome done = common::executeRun(exec, hooks);
  if (done.cancelled) result.cancelled = true;
  result.journal.run = done.journalRun;
  qsizetype moved = 0;
  for (std::size_t k = 0; k < damagedOf.size(); ++k)
    if (handled[k]) result.damaged[damagedOf[k]].second = steps[qsizetype(k)].to, ++moved;
  // A move that failed stays out of the finished record: undo must never
  // move a file that only happens to bear the target name.
  for (const common::ItemFailure& f : done.failures) {
    qCWarning(lcGarbage) << "JPEG test:" << platform::displayPath(f.oldPath) << "not moved or copied:" << f.reason;
    result.problems.push_back({f.oldPath, f.reason});
  }
  if (done.stoppedByLog) {
    result.stoppedByRecord = true;
    result.undoRecordError = done.logError;
    result.journal.stoppedByJournal = done.journalFailed;
    if (done.journalFailed) result.journal.error = done.logError;
    qCWarning(lcGarbage) << "JPEG test stopped: the record cannot be written:" << done.logError;
    const QString why = done.journalFailed ? tr("not moved: the journal cannot be written (%1)")
                                           : tr("not moved: the undo record cannot be written (%1)");
    // The files the run did not reach.
    for (qsizetype k = done.done + done.failures.size(); k < steps.size(); ++k)
      result.problems.push_back({steps[k].from, why.arg(done.logError)});
  } else if (!done.logWritten && result.undoRecordError.isEmpty()) {
    result.undoRecordError = done.logError;
  }
  result.undoPossible = move && done.logWritten && moved > 0;
  qCInfo(lcGarbage) << "JPEG test:" << result.tested << "tested," << result.damaged.size() << "damaged,"
                    << (move ? moved : 0) << "moved" << (result.cancelled ? "(cancelled)" : "");
  return result;
}

UndoMoveResult UndoMove(const QString& workingDirectory, const QString& protocolFile) {
  UndoMoveResult result;
  // Last move first; folders that were removed meanwhile are made again.
  const common::UndoOutcome u = common::undoLog(withSlash(workingDirectory) + protocolFile);
  result.recordMissing = !u.logRead;
  result.recordError = u.readError;
  result.notCarriedOut = u.notCarriedOut;
  result.cutLines = u.cutLines;
  // Reported in the order of the record.
  for (auto p = u.restoredPairs.crbegin(); p != u.restoredPairs.crend(); ++p) result.restored << p->before;
  for (qsizetype k = u.failedPairs.size() - 1; k >= 0; --k)
    result.failed.push_back({u.failedPairs[k].after, u.reasons.value(k)});
  return result;
}

qint64 reduceJpegFile(const QString& source, const QString& copy,
                      const JpegReductionChoice& choice, QString* error) {
  const bool asCopy = !copy.isEmpty();
  const QString& target = asCopy ? copy : source;
  QFile in;
  QString why;
  if (!platform::openForReading(in, source, &why)) return *error = why, -1;
  const qint64 size = in.size();
  const std::optional<MarkerChain> chain = readMarkerChain(in, size, &why);
  if (!chain)
    return *error = tr("not a JPEG file whose header can be read (%1); left unchanged").arg(why), -1;
  const JpegReductionPlan plan = planJpegReduction(in, size, *chain, choice);
  const qint64 saved = plan.saved(size);
  if (saved == 0 && !asCopy) return 0;

  platform::SafeWriteOptions options;
  options.replaceExisting = !asCopy;
  platform::SafeFileWriter out(target, options);
  if (const platform::OpResult r = out.open(); !r) {
    if (asCopy && platform::entryExists(target))
      return *error = tr("a file of this name is already in the target folder: %1")
                          .arg(platform::displayPath(target)), -1;
    return *error = platform::writeFailureText(target, r.error), -1;
  }
  // The kept ranges between the removed segments, up to the new end.
  QByteArray buf(256 * 1024, Qt::Uninitialized);
  const auto copyRange = [&](qint64 from, qint64 to) {
    if (!in.seek(from)) return false;
    while (from < to) {
      const qint64 n = in.read(buf.data(), std::min<qint64>(to - from, buf.size()));
      if (n <= 0) {
        why = n < 0 ? in.errorString() : tr("the file became shorter while it was read");
        return false;
      }
      if (!out.write(buf.constData(), n)) {
        why = out.error();
        return false;
      }
      from += n;
    }
    return true;
  };
  qint64 pos = 0;
  for (const JpegSegment& seg : plan.removed) {
    if (!copyRange(pos, seg.offset)) return *error = platform::writeFailureText(target, why), -1;
    pos = seg.end();
  }
  if (!copyRange(pos, plan.keepUpTo)) return *error = platform::writeFailureText(target, why), -1;
  if (const platform::OpResult r = out.commit(); !r)
    return *error = platform::writeFailureText(target, r.error), -1;
  return saved;
}

JpegReduceResult ReduceJpegFiles(const QStringList& files, const JpegReduceOptions& options,
                                 const RunControl& control) {
  JpegReduceResult result;
  using R = JpegReduceResult::Refusal;
  if (!options.applicationSegments && !options.comments && !options.trailingData) {
    result.refusal = R::NothingChosen;
    return result;
  }
  if (options.reduceCopies && options.targetFolder.isEmpty()) {
    result.refusal = R::NoTargetFolder;
    return result;
  }
  const QString scratch = withSlash(options.workingDirectory) + kScratchFileName;
  if (!platform::entryExists(scratch)) {
    platform::makePath(options.workingDirectory);
    platform::SafeWriteOptions fresh;
    fresh.replaceExisting = false;
    if (const platform::OpResult r = platform::writeFileSafely(scratch, {}, fresh); !r) {
      result.refusal = R::NoScratchFile;
      result.problems.push_back({scratch, r.error});
      return result;
    }
  }
  const JpegReductionChoice choice{options.applicationSegments, options.comments, options.trailingData};
  for (const QString& source : files) {
    if (control.cancelled()) {
      result.cancelled = true;
      break;
    }
    QString target = source;
    QString error;
    qint64 saved = -1;
    if (options.reduceCopies) {
      target = withSlash(options.targetFolder) + QFileInfo(source).fileName();
      if (const platform::OpResult r = platform::makePath(options.targetFolder); !r) error = r.error;
      else saved = reduceJpegFile(source, target, choice, &error);
    } else {
      saved = reduceJpegFile(source, {}, choice, &error);
    }
    if (saved < 0) {
      result.problems.push_back({source, error});
    } else {
      result.savings += saved;
      result.reduced.emplace_back(target, saved);
    }
    ++result.done;
    control.report(RunStage::ReduceJpegs, result.done, files.size(), target, result.savings);
  }
  return result;
}

}  // namespace vantorim::garbage

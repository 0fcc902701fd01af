#include "core/garbage/JpegTester.h"

#include "core/garbage/FileGathering.h"
#include "core/garbage/GarbageRun.h"
#include "core/garbage/JpegSegments.h"
#include "core/common/LogCategories.h"
#include "core/common/OperationLog.h"
#include "core/common/WholeFileRewrite.h"
#include "core/platform/NativePath.h"
#include "core/platform/DirectoryWalker.h"
#include "core/platform/FileAccess.h"
#include "core/platform/NativePath.h"
#include "core/platform/FileOps.h"
#include "core/platform/PathText.h"
#include "core/platform/SafeWrite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace vantorim::garbage {

using platform::withSlash;

namespace {

// A file that could not be opened for reading: by its errno, or as no
// regular file.
ItemFailure unreadable(const QString& path, int err, const QString& why) {
  return err != 0 ? ItemFailure::ofSystem(path, err) : ItemFailure::of(path, platform::ErrorCode::NotPlainFile, why);
}

// Intact, damaged, or (empty) not readable.
std::optional<bool> jpegComplete(const QString& path, ItemFailure* failure) {
  QFile f;
  QString why;
  int err = 0;
  if (!platform::openForReading(f, path, &why, &err)) {
    if (failure) *failure = unreadable(path, err, why);
    return std::nullopt;
  }
  return findImageEnd(f, f.size()).has_value();
}

}  // namespace

bool IsJpegComplete(const QString& path) { return jpegComplete(path, nullptr).value_or(false); }

QString damagedFilesFolder(const QString& targetFolder, const QString& workingDirectory,
                           common::TLanguage language) {
  const QString base = targetFolder.isEmpty() ? workingDirectory : targetFolder;
  return withSlash(base) + (language == common::lgEnglish ? "Invalid" : "Defekt") + '/';
}

QString damagedFileName(const QString& fileName, int number, qint64 totalFiles,
                        common::TLanguage language) {
  const int digits = static_cast<int>(QString::number(std::max<qint64>(totalFiles, 1)).size());
  return QString(language == common::lgEnglish ? "Invalid" : "Defekt") +
         QStringLiteral("%1").arg(number, digits, 10, QLatin1Char('0')) + '_' + fileName;
}

QStringList damagedFilesFolders(const QString& targetFolder, const QString& workingDirectory) {
  return {damagedFilesFolder(targetFolder, workingDirectory, common::lgGerman),
          damagedFilesFolder(targetFolder, workingDirectory, common::lgEnglish)};
}

QStringList collectJpegFiles(const QStringList& paths, const RunHooks& hooks,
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
      const bool finished = gatherBelow(p, kJpegMasks, GatherWhat::Files, hooks,
                                        [&](const FoundEntry& e) {
                                          if (e.kind != FoundEntry::Kind::File) return;
                                          const QString abs = QFileInfo(e.path).absoluteFilePath();
                                          for (const QString& s : skipped)
                                            if (abs.startsWith(s)) return;
                                          found << e.path;
                                          if (found.size() % 250 == 0)
                                            hooks.report(RunStage::GatherFiles,
                                                           files.size() + found.size(), 0);
                                        });
      std::sort(found.begin(), found.end());
      files << found;
      if (!finished) break;
    } else {
      files << p;
    }
  }
  hooks.report(RunStage::GatherFiles, files.size(), files.size());
  return files;
}

JpegTestResult TestJpegFiles(const QStringList& files, const JpegTestOptions& options,
                             const RunHooks& hooks) {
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
    if (hooks.cancelled()) {
      result.cancelled = true;
      break;
    }
    ItemFailure unread;
    const std::optional<bool> complete = jpegComplete(path, &unread);
    ++result.tested;
    hooks.report(RunStage::TestJpegs, result.tested, files.size(), path);
    if (!complete) {
      result.problems.push_back(std::move(unread));
      continue;
    }
    if (*complete) continue;
    const QString target = result.damagedFolder +
                           damagedFileName(QFileInfo(path).fileName(), ++number, files.size(),
                                           options.language);
    platform::OpResult r = platform::makePath(result.damagedFolder);
    // A taken name is found before the move is recorded: a run that can move
    // nothing leaves the previous record alone.
    if (r && platform::entryExists(target))
      r = platform::OpResult::failure(platform::ErrorCode::NameTaken, platform::systemErrorText(EEXIST), target);
    result.damaged.emplace_back(path, QString());
    if (!r) {
      qCWarning(lcGarbage) << "JPEG test:" << platform::displayPath(path) << "not moved or copied:" << r.error;
      result.problems.push_back(ItemFailure::of(path, r));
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
        result.problems.push_back(
            ItemFailure::of(result.damaged[k].first, platform::ErrorCode::JournalRefused,
                            QStringLiteral("not moved or copied: the journal cannot be written (%1)").arg(begun.error)));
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
  common::RunHooks runHooks;
  if (!result.cancelled) runHooks.cancel = hooks.cancel;
  const LogArea logArea(lcGarbage);
  const common::RunOutcome done = common::executeRun(exec, runHooks);
  if (done.cancelled) result.cancelled = true;
  result.journal.run = done.journalRun;
  qsizetype moved = 0;
  for (std::size_t k = 0; k < damagedOf.size(); ++k)
    if (handled[k]) result.damaged[damagedOf[k]].second = steps[qsizetype(k)].to, ++moved;
  // A move that failed stays out of the finished record: undo must never
  // move a file that only happens to bear the target name.
  // Each failure was logged by the run as it happened.
  for (const common::ItemFailure& f : done.failures) result.problems.push_back(f);
  if (done.stoppedByLog) {
    result.stoppedByRecord = true;
    result.undoRecordError = done.logError;
    result.journal.stoppedByJournal = done.journalFailed;
    if (done.journalFailed) result.journal.error = done.logError;
    qCWarning(lcGarbage) << "JPEG test stopped: the record cannot be written:" << done.logError;
    const QString why = done.journalFailed ? QStringLiteral("not moved: the journal cannot be written (%1)")
                                           : QStringLiteral("not moved: the undo record cannot be written (%1)");
    const platform::ErrorCode code =
        done.journalFailed ? platform::ErrorCode::JournalUnwritable : platform::ErrorCode::RecordUnwritable;
    // The files the run did not reach.
    for (qsizetype k = done.done + done.failures.size(); k < steps.size(); ++k)
      result.problems.push_back(ItemFailure::of(steps[k].from, code, why.arg(done.logError)));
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
  for (qsizetype k = u.reasons.size() - 1; k >= 0; --k) result.failed.push_back(u.reasons[k]);
  return result;
}

namespace {

QString unreadableJpegText(const QString& why) {
  return QStringLiteral("not a JPEG file whose header can be read (%1); left unchanged").arg(why);
}

// The bytes the reduction of `source` saves, −1 with `failure` set when its
// marker chain cannot be read (the file is left alone).
qint64 plannedSavings(const QString& source, const JpegReductionChoice& choice, ItemFailure* failure) {
  QFile in;
  QString why;
  int err = 0;
  if (!platform::openForReading(in, source, &why, &err)) return *failure = unreadable(source, err, why), -1;
  const qint64 size = in.size();
  const std::optional<MarkerChain> chain = readMarkerChain(in, size, &why);
  if (!chain)
    return *failure = ItemFailure::of(source, platform::ErrorCode::UnreadableJpeg, unreadableJpegText(why)), -1;
  return planJpegReduction(in, size, *chain, choice).saved(size);
}

// Writes the source's bytes without the planned segments (whole segments of
// the marker chain only) into `out`; `*saved` gets the bytes saved.
platform::OpResult writeReduced(const QString& source, platform::SafeFileWriter& out,
                                const JpegReductionChoice& choice, qint64* saved) {
  const QString& target = out.target();
  QFile in;
  QString why;
  int err = 0;
  if (!platform::openForReading(in, source, &why, &err))
    return err != 0 ? platform::OpResult::systemFailure(err)
                    : platform::OpResult::failure(platform::ErrorCode::NotPlainFile, why, source);
  const qint64 size = in.size();
  const std::optional<MarkerChain> chain = readMarkerChain(in, size, &why);
  if (!chain) return platform::OpResult::failure(platform::ErrorCode::UnreadableJpeg, unreadableJpegText(why), source);
  const JpegReductionPlan plan = planJpegReduction(in, size, *chain, choice);
  *saved = plan.saved(size);
  // The kept ranges between the removed segments, up to the new end.
  QByteArray buf(256 * 1024, Qt::Uninitialized);
  bool writeFailed = false;  // the new file could not be written (else the source could not be read)
  const auto copyRange = [&](qint64 from, qint64 to) {
    if (!in.seek(from)) return false;
    while (from < to) {
      const qint64 n = in.read(buf.data(), std::min<qint64>(to - from, buf.size()));
      if (n <= 0) {
        why = n < 0 ? in.errorString() : QStringLiteral("the file became shorter while it was read");
        return false;
      }
      if (!out.write(buf.constData(), n)) {
        why = out.error();
        writeFailed = true;
        return false;
      }
      from += n;
    }
    return true;
  };
  const auto copyFailure = [&] {
    const QString text = platform::writeFailureText(target, why);
    return writeFailed ? out.failure().withText(text) : platform::OpResult::failure(text);
  };
  qint64 pos = 0;
  for (const JpegSegment& seg : plan.removed) {
    if (!copyRange(pos, seg.offset)) return copyFailure();
    pos = seg.end();
  }
  if (!copyRange(pos, plan.keepUpTo)) return copyFailure();
  return platform::OpResult::success();
}

platform::OpResult takenInTarget(const QString& target) {
  return platform::OpResult::failure(
      platform::ErrorCode::NameTaken,
      QStringLiteral("a file of this name is already in the target folder: %1").arg(platform::displayPath(target)), target);
}

// One file to reduce: in place, or into `copy`.
struct ReduceJob {
  QString source;
  QString copy;
};

// Plans the jobs (each file read; a file whose header cannot be read, a copy
// whose name is taken and a file with nothing to remove settled at once),
// then carries them out as one run in the journal ("jpeg-slim"): a copy is a
// new file (CreatedFile, never replacing one), a file reduced in place is
// rewritten whole (the old file into the trash, the new one into its place),
// folders made for the copies are CreatedFolder. Progress goes out per file in
// the order of `jobs`.
JpegReduceResult reduceJobs(const QList<ReduceJob>& jobs, const QString& copiesFolder,
                            const JpegReductionChoice& choice, const RunHooks& hooks) {
  JpegReduceResult result;
  const qsizetype total = jobs.size();
  struct Slot {
    bool settled = false;
    qint64 saved = -1;     // >= 0: reduced
    ItemFailure problem;   // when not reduced
  };
  std::vector<Slot> slotOf(static_cast<std::size_t>(total));
  QList<common::RunStep> steps;
  QSet<QString> copies;
  for (qsizetype k = 0; k < total; ++k) {
    if (hooks.cancelled()) {
      result.cancelled = true;
      break;
    }
    const ReduceJob& job = jobs[k];
    Slot& slot = slotOf[std::size_t(k)];
    ItemFailure unread;
    const qint64 saved = plannedSavings(job.source, choice, &unread);
    if (saved < 0) {
      slot = {true, -1, std::move(unread)};
      continue;
    }
    if (!job.copy.isEmpty()) {
      if (copies.contains(job.copy) || platform::entryExists(job.copy)) {
        slot = {true, -1, ItemFailure::of(job.source, takenInTarget(job.copy))};
        continue;
      }
      copies.insert(job.copy);
      common::RunStep step;
      step.kind = common::ChangeKind::CreatedFile;
      step.from = job.copy;
      step.item = k;
      step.itemFrom = job.source;
      step.itemTo = job.copy;
      steps << step;
    } else if (saved == 0) {
      slot = {true, 0, {}};
    } else if (const platform::OpResult planned = common::appendRewriteSteps(steps, job.source, k); !planned) {
      slot = {true, -1, ItemFailure::of(job.source, planned)};
    }
  }
  // The target folder of the copies and its missing parents, made first.
  if (!steps.isEmpty() && !copiesFolder.isEmpty()) steps = common::stepsToMakeFolder(copiesFolder) + steps;

  std::vector<bool> inRun(std::size_t(total), false);
  QSet<QString> folders;  // made for the copies
  for (const common::RunStep& step : steps)
    if (step.item >= 0) inRun[std::size_t(step.item)] = true;
    else folders.insert(step.from);
  qsizetype reported = 0;
  qint64 savings = 0;
  // Reports every file settled in order up to the first still under way.
  const auto reportSettled = [&] {
    while (reported < total && slotOf[std::size_t(reported)].settled) {
      const Slot& slot = slotOf[std::size_t(reported)];
      const ReduceJob& job = jobs[reported];
      if (slot.saved >= 0) savings += slot.saved;
      ++reported;
      hooks.report(RunStage::ReduceJpegs, reported, total, job.copy.isEmpty() ? job.source : job.copy, savings);
    }
  };
  reportSettled();

  if (!steps.isEmpty()) {
    common::RunRecorder journal;
    QList<common::RunStep> shown = steps;
    for (common::RunStep& s : shown) s.from = s.itemFrom;
    if (const platform::OpResult begun = journal.begin(QStringLiteral("jpeg-slim"), runFolders(shown)); !begun) {
      result.journal.refused = true;
      result.journal.error = begun.error;
      qCWarning(lcGarbage) << "JPEG slimming: the journal cannot be written, nothing changed:" << begun.error;
      for (std::size_t k = 0; k < slotOf.size(); ++k)
        if (inRun[k])
          slotOf[k] = {true, -1,
                       ItemFailure::of(jobs[qsizetype(k)].source, platform::ErrorCode::JournalRefused,
                                       QStringLiteral("not reduced: the journal cannot be written (%1)").arg(begun.error))};
    } else {
      std::vector<qint64> savedOf(std::size_t(total), 0);
      qint64 lastSaved = 0;
      common::WholeFileRewrite rewrite([&](const QString& source, platform::SafeFileWriter& out) {
        return writeReduced(source, out, choice, &lastSaved);
      });
      common::RunExecution exec;
      exec.steps = steps;
      exec.itemCount = steps.size();
      exec.journal = &journal;
      exec.act = [&](common::RunStep& step) -> platform::OpResult {
        platform::OpResult r;
        if (step.kind == common::ChangeKind::CreatedFolder) return platform::makeFolder(step.from);
        if (step.group >= 0) {
          r = rewrite.act(step);
          if (r && step.kind == common::ChangeKind::Trashed) savedOf[std::size_t(step.item)] = lastSaved;
        } else {
          // A reduced copy: a new file, never one that is there.
          platform::SafeWriteOptions options;
          options.replaceExisting = false;
          platform::SafeFileWriter out(step.from, options);
          if (r = out.open(); !r) {
            if (platform::entryExists(step.from)) return takenInTarget(step.from);
            return r.withText(platform::writeFailureText(step.from, r.error));
          }
          if (r = writeReduced(step.itemFrom, out, choice, &savedOf[std::size_t(step.item)]); !r) return r;
          if (r = out.commit(); !r) return r.withText(platform::writeFailureText(step.from, r.error));
        }
        if (r && step.lastOfItem) {
          slotOf[std::size_t(step.item)] = {true, savedOf[std::size_t(step.item)], {}};
          reportSettled();
        }
        return r;
      };
      exec.revert = [&](const common::RunStep& step) { return rewrite.revert(step); };
      common::RunHooks runHooks;
      runHooks.cancel = hooks.cancel;
      runHooks.onFailure = [&](const common::ItemFailure& f) {
        for (std::size_t k = 0; k < slotOf.size(); ++k)
          if (inRun[k] && !slotOf[k].settled && jobs[qsizetype(k)].source == f.oldPath) {
            slotOf[k] = {true, -1, f};
            break;
          }
        if (folders.contains(f.oldPath)) result.problems.push_back(f);
        reportSettled();
      };
      const LogArea logArea(lcGarbage);
      const common::RunOutcome out = common::executeRun(exec, runHooks);
      result.journal.run = out.journalRun;
      if (out.cancelled) result.cancelled = true;
      if (out.stoppedByLog) {
        result.journal.stoppedByJournal = out.journalFailed;
        result.journal.error = out.logError;
        qCWarning(lcGarbage) << "JPEG slimming stopped: the journal cannot be written:" << out.logError;
        for (std::size_t k = 0; k < slotOf.size(); ++k)
          if (inRun[k] && !slotOf[k].settled)
            slotOf[k] = {true, -1,
                         ItemFailure::of(jobs[qsizetype(k)].source, platform::ErrorCode::JournalUnwritable,
                                         QStringLiteral("not reduced: the journal cannot be written (%1)").arg(out.logError))};
      }
    }
  }
  for (std::size_t k = 0; k < slotOf.size(); ++k) {
    const Slot& slot = slotOf[k];
    if (!slot.settled) continue;
    const ReduceJob& job = jobs[qsizetype(k)];
    if (slot.saved >= 0) {
      result.savings += slot.saved;
      result.reduced.emplace_back(job.copy.isEmpty() ? job.source : job.copy, slot.saved);
    } else {
      result.problems.push_back(slot.problem);
    }
    ++result.done;
  }
  qCInfo(lcGarbage) << "JPEG slimming:" << result.done << "files," << result.savings << "bytes saved"
                    << (result.cancelled ? "(cancelled)" : "");
  return result;
}

}  // namespace

qint64 reduceJpegFile(const QString& source, const QString& copy,
                      const JpegReductionChoice& choice, QString* error) {
  const JpegReduceResult r = reduceJobs({{source, copy}}, {}, choice, {});
  if (!r.problems.empty()) return *error = r.problems.front().reason, -1;
  if (r.reduced.empty()) return *error = QStringLiteral("not reduced"), -1;
  return r.reduced.front().second;
}

JpegReduceResult ReduceJpegFiles(const QStringList& files, const JpegReduceOptions& options,
                                 const RunHooks& hooks) {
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
      result.problems.push_back(ItemFailure::of(scratch, r));
      return result;
    }
  }
  QList<ReduceJob> jobs;
  for (const QString& source : files)
    jobs.append({source, options.reduceCopies ? withSlash(options.targetFolder) + QFileInfo(source).fileName() : QString()});
  return reduceJobs(jobs, options.reduceCopies ? options.targetFolder : QString(),
                    {options.applicationSegments, options.comments, options.trailingData}, hooks);
}

}  // namespace vantorim::garbage

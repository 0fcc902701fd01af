/*
 * Writes IPTC tags into a JPEG, either as a new copy or in place of the file, each time as one
 * "iptc" run in the journal. makeCheckedIptcCopy writes the copy with TIPTCdata::writeCopy and
 * checks it. Every byte outside the Photoshop APP13 sections must match the source, and the tags
 * read back must match the list in order; a copy that fails is removed. writeCheckedIptcCopy wraps
 * this as a CreatedFile step. writeIptcInPlace first requires the old file to decode, then lets
 * WholeFileRewrite write a fresh file beside it, also compare decoded pixels, put the old file in
 * the trash and give the new one its name. iptcValueAsWritten gives list tags the form the check
 * expects.
 */
#include "core/fileinfo/PictureCopy.h"

#include "core/common/LogCategories.h"
#include "core/common/RunModel.h"
#include "core/common/WholeFileRewrite.h"
#include "core/fileinfo/ImgData.h"
#include "core/fileinfo/IptcData.h"
#include "core/fileinfo/JpegPixels.h"
#include "core/platform/FileAccess.h"
#include "core/platform/NativePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vantorim::fileinfo {

namespace {

// Keywords and SuppCategory, in any letter case, hold comma-separated lists.
bool isListTag(const QString& name) {
  return name.compare(QLatin1String("Keywords"), Qt::CaseInsensitive) == 0 ||
         name.compare(QLatin1String("SuppCategory"), Qt::CaseInsensitive) == 0;
}

// The segments before the scan without the Photoshop IPTC sections, and the
// offset where the scan begins; false when the marker chain does not parse.
bool headWithoutIptc(QFile& in, QByteArray& head, qint64& scanStart) {
  // Every segment goes into the head except APP13 sections that start "Photoshop 3.0", so two
  // files that differ only there give equal heads.
  head.clear();
  if (in.read(2) != QByteArray("\xFF\xD8", 2)) return false;
  for (;;) {
    const qint64 at = in.pos();
    const QByteArray m = in.read(2);
    if (m.size() != 2 || uchar(m[0]) != 0xFF) return false;
    const int marker = uchar(m[1]);
    // An FF FF pair is a fill byte: the walk moves on by one byte and keeps one FF in the head.
    if (marker == 0xFF) {
      in.seek(at + 1);
      head.append(char(0xFF));
      continue;
    }
    // SOS or EOI ends the head; scanStart points at that marker, and everything from there is
    // compared raw.
    if (marker == 0xDA || marker == 0xD9) {
      scanStart = at;
      return true;
    }
    const QByteArray len = in.read(2);
    if (len.size() != 2) return false;
    const int size = uchar(len[0]) << 8 | uchar(len[1]);
    // A length below 2 cannot even hold itself, so the chain counts as broken.
    if (size < 2) return false;
    const QByteArray payload = in.read(size - 2);
    if (payload.size() != size - 2) return false;
    // The whole section is left out of the head, together with any other Photoshop resources it
    // holds.
    if (marker == 0xED && payload.startsWith("Photoshop 3.0")) continue;
    head += m + len + payload;
  }
}

}  // namespace

// Each part is trimmed, and empty middle parts stay: "a, b ,, c" gives "a,b,,c", while "a, " gives
// "a" because an all-blank rest ends the loop. Any other tag keeps its value unchanged.
QString iptcValueAsWritten(const QString& name, const QString& value) {
  if (!isListTag(name)) return value;
  QStringList parts;
  QString rest = value;
  while (!rest.trimmed().isEmpty()) {
    const int comma = rest.indexOf(',');
    parts << (comma < 0 ? rest : rest.left(comma)).trimmed();
    rest = comma < 0 ? QString() : rest.mid(comma + 1);
  }
  return parts.join(',');
}

bool sameOutsideIptc(const QString& a, const QString& b, QString* why) {
  auto fail = [why](const QString& text) {
    if (why) *why = text;
    return false;
  };
  QFile fa(a), fb(b);
  if (!fa.open(QIODevice::ReadOnly)) return fail(fa.errorString());
  if (!fb.open(QIODevice::ReadOnly)) return fail(fb.errorString());
  QByteArray ha, hb;
  qint64 sa = 0, sb = 0;
  if (!headWithoutIptc(fa, ha, sa) || !headWithoutIptc(fb, hb, sb))
    return fail(QStringLiteral("The marker chain does not parse."));
  if (ha != hb) return fail(QStringLiteral("The sections before the image data differ."));
  // The lengths are compared first, so reading in step until a ends covers both files.
  if (fa.size() - sa != fb.size() - sb) return fail(QStringLiteral("The image data differ in length."));
  fa.seek(sa);
  fb.seek(sb);
  while (!fa.atEnd()) {
    // Compared in 1 MiB chunks; an empty chunk on both sides ends the loop.
    const QByteArray x = fa.read(1 << 20), y = fb.read(1 << 20);
    if (x != y) return fail(QStringLiteral("The image data differ."));
    if (x.isEmpty()) break;
  }
  return true;
}

namespace {

// Writes the copy and reads it back; a copy that fails the check is removed.
platform::OpResult makeCheckedIptcCopy(const TIPTCdata& tags, const QString& source, const QString& target,
                                       unsigned newFileMode) {
  using platform::OpResult;
  // An existing target is refused, and writeCopy also gets replaceExisting false, so a copy never
  // replaces a file.
  if (platform::entryExists(target))
    return OpResult::failure(QStringLiteral("A file with this name already exists: %1").arg(target));
  if (const OpResult written = tags.writeCopy(target, source, false, newFileMode); !written) return written;

  // The bad copy is removed before the failure is reported.
  auto refuse = [&](const QString& why) {
    QFile::remove(QFile::decodeName(platform::nativePath(target)));
    return OpResult::failure(QStringLiteral("The copy %1 did not read back as written (%2); it was removed.")
                                 .arg(target, why));
  };
  QString why;
  if (!sameOutsideIptc(source, target, &why)) return refuse(why);
  TImgData back;
  if (!back.readFile(target) || !back.hasIptc() || !back.iptcData())
    return tags.count() == 0 ? OpResult::success() : refuse(QStringLiteral("no IPTC data"));
  const TIPTCdata& read = *back.iptcData();
  int expected = 0;
  // Tag by tag in list order: names and values as written.
  int j = 0;
  // Tags are compared by position: a name in any letter case, and the exact value in its written
  // form, so " x , y " under Keywords must read back as "x,y".
  for (const auto& e : tags.tags()) {
    const QString want = iptcValueAsWritten(e.name, e.data);
    // A list tag with an empty value is expected to be missing from the copy.
    if (isListTag(e.name) && want.isEmpty()) continue;
    ++expected;
    if (j >= read.count()) return refuse(QStringLiteral("tag %1 missing").arg(e.name));
    const TTagEntry& got = read.at(j);
    if (got.name.compare(e.name, Qt::CaseInsensitive) != 0 || got.data != want)
      return refuse(QStringLiteral("tag %1 reads back as \"%2\"").arg(e.name, got.data));
    ++j;
  }
  // Tags in the copy beyond those expected also fail the check.
  if (read.count() != expected) return refuse(QStringLiteral("%1 tags instead of %2").arg(read.count()).arg(expected));
  return OpResult::success();
}

QString folderOf(const QString& path) {
  const qsizetype slash = path.lastIndexOf(u'/');
  // "/a/b.jpg" gives "/a"; "/b.jpg" and "b.jpg" both give "/".
  return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// Runs the steps as one run "iptc" in the journal; the first failure is the result.
platform::OpResult runIptcSteps(common::RunExecution& exec, const QString& file, qint64* journalRun) {
  common::RunRecorder journal;
  if (const platform::OpResult begun = journal.begin(QStringLiteral("iptc"), {folderOf(file)}); !begun)
    return platform::OpResult::failure(
        QStringLiteral("The journal cannot be written (%1); %2 was left unchanged.").arg(begun.error, file));
  exec.itemCount = 1;
  exec.journal = &journal;
  const LogArea logArea(lcFileinfo);
  const common::RunOutcome out = common::executeRun(exec, {});
  // The run id is passed out even when the run fails.
  if (journalRun) *journalRun = out.journalRun;
  if (out.stoppedByLog)
    return platform::OpResult::failure(
        QStringLiteral("The journal cannot be written (%1); %2 was left unchanged.").arg(out.logError, file));
  if (!out.failures.isEmpty()) return platform::OpResult::failure(out.failures.front().reason);
  return platform::OpResult::success();
}

}  // namespace

platform::OpResult writeCheckedIptcCopy(const TIPTCdata& tags, const QString& source, const QString& target) {
  // Uses mode 0666 and does not pass out the journal run.
  return writeCheckedIptcCopy(tags, source, target, 0666);
}

platform::OpResult writeCheckedIptcCopy(const TIPTCdata& tags, const QString& source, const QString& target,
                                        unsigned newFileMode, qint64* journalRun) {
  using platform::OpResult;
  // Checked before the journal is begun, so an existing target leaves no run behind.
  if (platform::entryExists(target))
    return OpResult::failure(QStringLiteral("A file with this name already exists: %1").arg(target));
  common::RunExecution exec;
  common::RunStep step;
  step.kind = common::ChangeKind::CreatedFile;
  step.from = target;
  step.itemFrom = source;
  step.itemTo = target;
  exec.steps << step;
  // The step's `from` is the target, so the copy is written under the name the journal records.
  exec.act = [&](common::RunStep& s) { return makeCheckedIptcCopy(tags, source, s.from, newFileMode); };
  return runIptcSteps(exec, target, journalRun);
}

InPlaceWrite writeIptcInPlace(const TIPTCdata& tags, const QString& file) {
  using platform::OpResult;
  InPlaceWrite out;
  const QFileInfo info(file);
  // Symbolic links and anything other than a regular file are refused.
  if (info.isSymLink() || !info.isFile()) {
    out.result = OpResult::failure(
        QStringLiteral("%1 is not a plain file; the tags can only be saved in a copy.").arg(platform::displayPath(file)));
    return out;
  }
  // The old picture must decode, or the new one could not be checked against it.
  {
    QFile in;
    QString why;
    if (!platform::openForReading(in, file, &why)) {
      out.result = OpResult::failure(why);
      return out;
    }
    // Only a decode error refuses the file; warnings such as a short scan do not.
    if (!decodesAsJpeg(in.readAll(), &why)) {
      out.result = OpResult::failure(
          QStringLiteral("%1: %2 The tags can only be saved in a copy.").arg(platform::displayPath(file), why));
      return out;
    }
  }
  // One run in the journal: the new file, complete and checked (the tags as
  // edited, every byte outside the IPTC section and the decoded pixels equal
  // to the old file's), is written under a fresh name beside the old one;
  // then the old file goes into the trash and the new one takes its name.
  const QString path = info.absoluteFilePath();
  common::RunExecution exec;
  // The rewrite steps for the path are planned before any file is written; if planning fails,
  // nothing is touched.
  if (const OpResult planned = common::appendRewriteSteps(exec.steps, path, 0); !planned) {
    out.result = planned;
    return out;
  }
  common::WholeFileRewrite rewrite([&](const QString& source, const QString& fresh, unsigned mode) {
    if (const OpResult written = makeCheckedIptcCopy(tags, source, fresh, mode); !written) return written;
    QString why;
    // Beyond the checks on bytes and tags, the fresh file must decode to the same samples as the
    // old one, or it is removed.
    if (!sameDecodedPixelsOfFiles(source, fresh, &why)) {
      QFile::remove(QFile::decodeName(platform::nativePath(fresh)));
      return OpResult::failure(
          QStringLiteral("The new file did not show the same picture (%1); %2 was left unchanged.").arg(why, source));
    }
    qCInfo(lcFileinfo).noquote() << "IPTC tags written into" << source << "- the old file goes to the trash";
    return OpResult::success();
  });
  // rewrite and tags are captured by reference; both live until runIptcSteps returns.
  exec.act = [&](common::RunStep& step) { return rewrite.act(step); };
  exec.revert = [&](const common::RunStep& step) { return rewrite.revert(step); };
  out.result = runIptcSteps(exec, path, &out.journalRun);
  if (!out.result) {
    qCWarning(lcFileinfo).noquote() << out.result.error;
    return out;
  }
  // After a successful run, the first step's `to` holds the name the old file has in the trash.
  out.trashedAs = exec.steps.front().to;
  qCInfo(lcFileinfo).noquote() << "The old file of" << path << "is in the trash as" << out.trashedAs;
  return out;
}

}  // namespace vantorim::fileinfo

#include "core/fileinfo/PictureCopy.h"

#include "core/fileinfo/ImgData.h"
#include "core/fileinfo/IptcData.h"
#include "core/fileinfo/JpegPixels.h"
#include "core/platform/FileAccess.h"
#include "core/platform/NativePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

namespace vantorim::fileinfo {

Q_LOGGING_CATEGORY(lcPictures, "vantorim.fileinfo", QtInfoMsg)

namespace {

// The permission bits of a file as a mode (0644 ...).
unsigned modeOf(const QFileInfo& info) {
  const QFileDevice::Permissions p = info.permissions();
  unsigned mode = 0;
  if (p & QFileDevice::ReadOwner) mode |= 0400;
  if (p & QFileDevice::WriteOwner) mode |= 0200;
  if (p & QFileDevice::ExeOwner) mode |= 0100;
  if (p & QFileDevice::ReadGroup) mode |= 0040;
  if (p & QFileDevice::WriteGroup) mode |= 0020;
  if (p & QFileDevice::ExeGroup) mode |= 0010;
  if (p & QFileDevice::ReadOther) mode |= 0004;
  if (p & QFileDevice::WriteOther) mode |= 0002;
  if (p & QFileDevice::ExeOther) mode |= 0001;
  return mode;
}

bool isListTag(const QString& name) {
  return name.compare(QLatin1String("Keywords"), Qt::CaseInsensitive) == 0 ||
         name.compare(QLatin1String("SuppCategory"), Qt::CaseInsensitive) == 0;
}

// The segments before the scan without the Photoshop IPTC sections, and the
// offset where the scan begins; false when the marker chain does not parse.
bool headWithoutIptc(QFile& in, QByteArray& head, qint64& scanStart) {
  head.clear();
  if (in.read(2) != QByteArray("\xFF\xD8", 2)) return false;
  for (;;) {
    const qint64 at = in.pos();
    const QByteArray m = in.read(2);
    if (m.size() != 2 || uchar(m[0]) != 0xFF) return false;
    const int marker = uchar(m[1]);
    if (marker == 0xFF) {
      in.seek(at + 1);
      head.append(char(0xFF));
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) {
      scanStart = at;
      return true;
    }
    const QByteArray len = in.read(2);
    if (len.size() != 2) return false;
    const int size = uchar(len[0]) << 8 | uchar(len[1]);
    if (size < 2) return false;
    const QByteArray payload = in.read(size - 2);
    if (payload.size() != size - 2) return false;
    if (marker == 0xED && payload.startsWith("Photoshop 3.0")) continue;
    head += m + len + payload;
  }
}

}  // namespace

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
  if (fa.size() - sa != fb.size() - sb) return fail(QStringLiteral("The image data differ in length."));
  fa.seek(sa);
  fb.seek(sb);
  while (!fa.atEnd()) {
    const QByteArray x = fa.read(1 << 20), y = fb.read(1 << 20);
    if (x != y) return fail(QStringLiteral("The image data differ."));
    if (x.isEmpty()) break;
  }
  return true;
}

platform::OpResult writeCheckedIptcCopy(const TIPTCdata& tags, const QString& source, const QString& target) {
  return writeCheckedIptcCopy(tags, source, target, 0666);
}

platform::OpResult writeCheckedIptcCopy(const TIPTCdata& tags, const QString& source, const QString& target,
                                        unsigned newFileMode) {
  using platform::OpResult;
  if (platform::entryExists(target))
    return OpResult::failure(QStringLiteral("A file with this name already exists: %1").arg(target));
  if (const OpResult written = tags.writeCopy(target, source, false, newFileMode); !written) return written;

  auto refuse = [&](const QString& why) {
    QFile::remove(target);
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
  for (const auto& e : tags.tags()) {
    const QString want = iptcValueAsWritten(e.name, e.data);
    if (isListTag(e.name) && want.isEmpty()) continue;
    ++expected;
    if (j >= read.count()) return refuse(QStringLiteral("tag %1 missing").arg(e.name));
    const TTagEntry& got = read.at(j);
    if (got.name.compare(e.name, Qt::CaseInsensitive) != 0 || got.data != want)
      return refuse(QStringLiteral("tag %1 reads back as \"%2\"").arg(e.name, got.data));
    ++j;
  }
  if (read.count() != expected) return refuse(QStringLiteral("%1 tags instead of %2").arg(read.count()).arg(expected));
  return OpResult::success();
}

InPlaceWrite writeIptcInPlace(const TIPTCdata& tags, const QString& file) {
  using platform::OpResult;
  InPlaceWrite out;
  const QFileInfo info(file);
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
    if (!decodesAsJpeg(in.readAll(), &why)) {
      out.result = OpResult::failure(
          QStringLiteral("%1: %2 The tags can only be saved in a copy.").arg(platform::displayPath(file), why));
      return out;
    }
  }
  // The new file, complete and checked, under a free name beside the old one.
  const QDir folder = info.absoluteDir();
  const QString suffix = info.suffix().isEmpty() ? QString() : '.' + info.suffix();
  QString temp;
  for (int n = 1; n < 1000 && temp.isEmpty(); ++n) {
    const QString candidate = folder.filePath(QStringLiteral(".%1.iptc-%2%3").arg(info.completeBaseName()).arg(n).arg(suffix));
    if (!platform::entryExists(candidate)) temp = candidate;
  }
  if (temp.isEmpty()) {
    out.result = OpResult::failure(QStringLiteral("No free name for the new file in %1.").arg(folder.path()));
    return out;
  }
  const QString path = info.absoluteFilePath();
  if (const OpResult written = writeCheckedIptcCopy(tags, path, temp, modeOf(info)); !written) {
    out.result = written;
    return out;
  }
  QString why;
  if (!sameDecodedPixelsOfFiles(path, temp, &why)) {
    QFile::remove(temp);
    out.result = OpResult::failure(
        QStringLiteral("The new file did not show the same picture (%1); %2 was left unchanged.").arg(why, path));
    return out;
  }
  // On record before the old file moves.
  qCInfo(lcPictures).noquote() << "IPTC tags written into" << path << "- the old file goes to the trash";
  if (const OpResult trashed = platform::moveToTrash(path, &out.trashedAs); !trashed) {
    QFile::remove(temp);
    out.result = OpResult::failure(
        QStringLiteral("%1 could not be moved to the trash (%2); it was left unchanged.").arg(path, trashed.error));
    return out;
  }
  if (const OpResult placed = platform::renameNoReplace(temp, path); !placed) {
    // The old file comes back; the new one is removed.
    if (platform::restoreFromTrash(out.trashedAs, path)) {
      QFile::remove(temp);
      out.result = OpResult::failure(
          QStringLiteral("The new file could not take the name %1 (%2); the old file was left.").arg(path, placed.error));
    } else {
      out.result = OpResult::failure(QStringLiteral("The new file could not take the name %1 (%2): it is %3, the "
                                                    "old file is in the trash as %4.")
                                         .arg(path, placed.error, temp, out.trashedAs));
    }
    qCWarning(lcPictures).noquote() << out.result.error;
    out.trashedAs.clear();
    return out;
  }
  qCInfo(lcPictures).noquote() << "The old file of" << path << "is in the trash as" << out.trashedAs;
  return out;
}

}  // namespace vantorim::fileinfo

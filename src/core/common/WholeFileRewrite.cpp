/*
 * Plans and carries out the replacement of a file by rewritten content as two run steps.
 * appendRewriteSteps records the old file's identity in a Trashed step, followed by a CreatedFile
 * step for the same item and group. WholeFileRewrite::act must see the Trashed step first: it
 * writes a fresh file beside the original, moves the original to the trash and keeps the fresh
 * name in m_fresh under the item. The CreatedFile step then takes that name and renames the file
 * into the vacated path. revert drops a pending fresh file and restores the original from the
 * trash entry kept in the step.
 */
#include "core/common/WholeFileRewrite.h"

#include "core/common/LogCategories.h"
#include "core/platform/FileMode.h"
#include "core/platform/FileTimes.h"
#include "core/platform/NativePath.h"

namespace vantorim::common {

using platform::OpResult;

QByteArray encodeRewriteIdentity(const platform::FileIdentity& id) {
  // The fields are decimal and colon-separated, in the order device, inode, size, modification
  // time.
  return QByteArray("identity:") + QByteArray::number(quint64(id.device)) + ':' + QByteArray::number(quint64(id.inode)) +
         ':' + QByteArray::number(id.size) + ':' + QByteArray::number(id.modifiedNs);
}

std::optional<platform::FileIdentity> decodeRewriteIdentity(const QByteArray& bytes) {
  if (!bytes.startsWith("identity:")) return std::nullopt;
  // The 9 skips the "identity:" prefix; exactly four fields must follow it.
  const QList<QByteArray> parts = bytes.mid(9).split(':');
  if (parts.size() != 4) return std::nullopt;
  bool ok[4] = {};
  platform::FileIdentity id;
  id.device = parts[0].toULongLong(&ok[0]);
  id.inode = parts[1].toULongLong(&ok[1]);
  id.size = parts[2].toLongLong(&ok[2]);
  id.modifiedNs = parts[3].toLongLong(&ok[3]);
  // An identity that parses but is not known() is rejected as well.
  if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || !id.known()) return std::nullopt;
  return id;
}

OpResult appendRewriteSteps(QList<RunStep>& steps, const QString& path, qsizetype item) {
  // The identity is taken at planning time, and act compares against it before touching the file.
  const platform::FileIdentity id = platform::identityOf(path);
  if (!id.known()) return OpResult::failure(QStringLiteral("%1 is not there").arg(platform::displayPath(path)));
  RunStep old;
  old.kind = ChangeKind::Trashed;
  old.from = path;
  old.item = item;
  old.group = int(item);
  old.lastOfItem = false;
  old.itemFrom = path;
  old.itemTo = path;
  old.before = encodeRewriteIdentity(id);
  // The CreatedFile step copies paths, item and group from the Trashed one, but drops the identity
  // and ends the item.
  RunStep made = old;
  made.kind = ChangeKind::CreatedFile;
  made.before.clear();
  made.lastOfItem = true;
  steps << old << made;
  return OpResult::success();
}

namespace {

// Removes a fresh file that was never put in place.
void removeFresh(const QString& fresh) {
  const auto [folder, name] = platform::splitLastComponent(fresh);
  const platform::FolderFd fd = platform::openFolderSafely(folder);
  if (!fd.valid() || !platform::removeFileAt(fd.get(), name))
    qCWarning(lcCommon) << "could not remove the unused file" << platform::displayPath(fresh);
}

}  // namespace

OpResult WholeFileRewrite::act(RunStep& step) {
  if (step.kind == ChangeKind::CreatedFile) {
    // take() removes the name, so a repeated CreatedFile step for the same item finds none and
    // fails.
    const QString fresh = m_fresh.take(step.item);
    if (fresh.isEmpty()) return OpResult::failure(QStringLiteral("the new content was not written"));
    const OpResult placed = platform::renameNoReplace(fresh, step.from);
    // On a failed rename the fresh file is removed, so it does not linger beside the vacated path.
    if (!placed) removeFresh(fresh);
    return placed;
  }
  if (step.kind != ChangeKind::Trashed) return OpResult::failure(QStringLiteral("not a step of a rewrite"));
  const std::optional<platform::FileIdentity> planned = decodeRewriteIdentity(step.before);
  const auto changedSince = [&] {
    return OpResult::failure(QStringLiteral("%1 was changed since the run was planned; left unchanged")
                                 .arg(platform::displayPath(step.from)));
  };
  // Refuses when the record cannot be read or the file at `from` no longer matches the planned
  // identity.
  if (!planned || !platform::identityOf(step.from).sameContent(*planned)) return changedSince();
  QString error;
  const std::optional<std::uint32_t> mode = platform::readMode(step.from, &error);
  if (!mode) return OpResult::failure(error);
  std::optional<platform::FileTimes> times;
  if (m_keepTimes) {
    times = platform::readFileTimes(step.from, &error);
    if (!times) return OpResult::failure(error);
  }
  // A fresh name beside the old file, never one that is taken.
  const auto [folder, name] = platform::splitLastComponent(step.from);
  // It keeps the old name's ending, which readers may go by: ".p.new.jpg".
  const qsizetype dot = name.lastIndexOf(u'.');
  // A leading dot does not start an ending: "p.jpg" gives base ".p.new" and candidates
  // ".p.new.jpg", ".p.new1.jpg" and so on, while ".bashrc" gives "..bashrc.new".
  const QString stem = dot > 0 ? name.left(dot) : name;
  const QString ending = dot > 0 ? name.mid(dot) : QString();
  // Joining "/" without an added slash avoids a doubled slash for files in the root folder.
  const QString base = (folder == QLatin1String("/") ? folder : folder + u'/') + u'.' + stem + QStringLiteral(".new");
  platform::SafeWriteOptions options;
  options.replaceExisting = false;
  // Only the permission bits are used at creation; restoreMode later applies the full mode.
  options.newFileMode = *mode & 0777;
  QString fresh;
  OpResult written = OpResult::failure(QStringLiteral("no free name for the new content"));
  // Up to 100 names are tried; if all are taken, the "no free name" failure is returned.
  for (int k = 0; k < 100 && fresh.isEmpty(); ++k) {
    const QString candidate = (k == 0 ? base : base + QString::number(k)) + ending;
    if (platform::entryExists(candidate)) continue;
    // A MakeFreshFile, when given, produces the whole file itself instead of writing through a
    // SafeFileWriter.
    if (m_make) {
      if (written = m_make(step.from, candidate, options.newFileMode); !written) {
        // A failed create whose name now exists was beaten by another writer, so the next number
        // is tried; any other failure ends the step.
        if (platform::entryExists(candidate)) continue;  // taken meanwhile
        return written;
      }
      fresh = candidate;
      break;
    }
    platform::SafeFileWriter out(candidate, options);
    if (written = out.open(); !written) {
      if (platform::entryExists(candidate)) continue;  // taken meanwhile
      return written.withText(platform::writeFailureText(candidate, written.error));
    }
    if (written = m_content(step.from, out); !written) return written;
    if (written = out.commit(); !written) return written.withText(platform::writeFailureText(candidate, written.error));
    fresh = candidate;
  }
  if (fresh.isEmpty()) return written;
  OpResult kept = platform::restoreMode(fresh, *mode);
  if (kept && times) kept = platform::setFileTimes(fresh, times->lastWrite, times->lastAccess);
  // The file read must still be the one the run planned to replace.
  if (kept && !platform::identityOf(step.from).sameContent(*planned)) kept = changedSince();
  QString entry;
  if (kept) kept = platform::moveToTrash(step.from, &entry);
  // Any failure after the fresh file exists removes that file and leaves the original where it is.
  if (!kept) {
    removeFresh(fresh);
    return kept;
  }
  // The trash entry is stored in the step, so revert knows where to restore from.
  step.to = entry;
  m_fresh.insert(step.item, fresh);
  return OpResult::success();
}

OpResult WholeFileRewrite::revert(const RunStep& step) {
  if (step.kind != ChangeKind::Trashed) return OpResult::failure(QStringLiteral("not a step of a rewrite"));
  // A fresh file not yet renamed into place is discarded before the original returns.
  if (const QString fresh = m_fresh.take(step.item); !fresh.isEmpty()) removeFresh(fresh);
  return platform::restoreFromTrash(step.to, step.from);
}

}  // namespace vantorim::common

/*
 * Turns a Shared step's before and after states into one line of text and back, and carries out
 * such a step. encodeShareState and decodeShareState are inverses over nine space-separated
 * fields. carryOutShare decodes both states of a step and hands the replacement to the platform
 * layer.
 */
#include "core/common/ShareState.h"

#include <QList>

namespace vantorim::common {

using platform::ShareKind;

namespace {

// Any kind not matched above, Independent included, is written as "independent".
QByteArray kindWord(ShareKind kind) {
  switch (kind) {
    case ShareKind::Reflink: return "reflink";
    case ShareKind::HardLink: return "hardlink";
    case ShareKind::Independent: break;
  }
  return "independent";
}

}  // namespace

// The mode is written in octal, so 0644 appears as "644"; the other numeric fields are decimal.
QByteArray encodeShareState(const ShareState& s) {
  const platform::CopyState& e = s.entry;
  return kindWord(s.kind) + ' ' + QByteArray::number(quint64(e.identity.device)) + ' ' +
         QByteArray::number(quint64(e.identity.inode)) + ' ' + QByteArray::number(e.identity.size) + ' ' +
         QByteArray::number(e.identity.modifiedNs) + ' ' + QByteArray::number(e.accessedNs) + ' ' +
         QByteArray::number(e.uid) + ' ' + QByteArray::number(e.gid) + ' ' + QByteArray::number(e.mode, 8);
}

std::optional<ShareState> decodeShareState(const QByteArray& bytes) {
  const QList<QByteArray> f = bytes.split(' ');
  // Exactly nine fields are required; a doubled space makes an empty field, which fails its number
  // check below.
  if (f.size() != 9) return std::nullopt;
  ShareState s;
  if (f[0] == "reflink") s.kind = ShareKind::Reflink;
  else if (f[0] == "hardlink") s.kind = ShareKind::HardLink;
  else if (f[0] != "independent") return std::nullopt;
  bool ok[8] = {};
  s.entry.identity.device = f[1].toULongLong(&ok[0]);
  s.entry.identity.inode = f[2].toULongLong(&ok[1]);
  s.entry.identity.size = f[3].toLongLong(&ok[2]);
  s.entry.identity.modifiedNs = f[4].toLongLong(&ok[3]);
  s.entry.accessedNs = f[5].toLongLong(&ok[4]);
  s.entry.uid = f[6].toUInt(&ok[5]);
  s.entry.gid = f[7].toUInt(&ok[6]);
  s.entry.mode = f[8].toUInt(&ok[7], 8);
  for (bool b : ok)
    if (!b) return std::nullopt;
  // Only values up to 07777 are accepted, so an octal field such as 10644 rejects the record.
  if (s.entry.mode > 07777) return std::nullopt;
  return s;
}

// Both states must decode, or the step fails as a damaged record naming the entry. Both branches
// pass the before identity on.
platform::OpResult carryOutShare(const RunStep& step, platform::FileIdentity* left) {
  const std::optional<ShareState> before = decodeShareState(step.before);
  const std::optional<ShareState> after = decodeShareState(step.after);
  if (!before || !after)
    return platform::OpResult::failure(platform::ErrorCode::RecordDamaged,
                                       QStringLiteral("the journal's record of %1 cannot be read").arg(step.from),
                                       step.from);
  // An independent result is rebuilt from the after entry's owner, mode and times; shared kinds
  // take their data from `to`.
  if (after->kind == ShareKind::Independent)
    return platform::replaceByIndependentCopy(step.from, after->entry, before->entry.identity, left);
  return platform::replaceBySharedCopy(step.to, step.from, after->kind, before->entry.identity, left);
}

}  // namespace vantorim::common

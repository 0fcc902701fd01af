#pragma once
// A file rewritten whole (a JPEG made smaller, a picture's IPTC record
// written in place) as two steps of a run, so that the journal can give the
// exact old bytes back: first the new content is written to a fresh file
// beside the old one (made with O_EXCL, never replacing anything), then the
// old file goes into the trash (Trashed) and the fresh file is renamed into
// its place (CreatedFile, never replacing). Both steps form one group: when
// the second fails, the old file comes back from the trash.
//
// Undo removes the new file only when it is unchanged since the run and then
// brings the old file back from the trash; a new file changed since is left
// alone and so is the old one (its place is taken), each with its reason.
// The Trashed step carries the identity of the old file (`before`), so that
// undo of a killed run can tell whether the old file still stands or went.

#include "core/common/RunModel.h"
#include "core/platform/FileIdentity.h"
#include "core/platform/SafeWrite.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace vantorim::common {

// The identity of a file as the Trashed step of a rewrite keeps it.
QByteArray encodeRewriteIdentity(const platform::FileIdentity& id);
std::optional<platform::FileIdentity> decodeRewriteIdentity(const QByteArray& bytes);

// Appends the two steps of rewriting `path` (item `item`, its own group) to
// `steps`. Fails with the reason when the file is not there.
platform::OpResult appendRewriteSteps(QList<RunStep>& steps, const QString& path, qsizetype item);

// Writes the new content of `source` into `out` (opened); a failure leaves
// nothing behind.
using RewriteContent = std::function<platform::OpResult(const QString& source, platform::SafeFileWriter& out)>;

// Makes the fresh file `fresh` (never replacing one; permission bits `mode`)
// complete and checked with the new content of `source`; a failure leaves no
// file at `fresh`.
using MakeFreshFile = std::function<platform::OpResult(const QString& source, const QString& fresh, unsigned mode)>;

// The actions of the steps made by appendRewriteSteps.
class WholeFileRewrite {
public:
  explicit WholeFileRewrite(RewriteContent content) : m_content(std::move(content)) {}
  explicit WholeFileRewrite(MakeFreshFile make) : m_make(std::move(make)) {}
  // Keeps the old file's modification and access times on the new one.
  void keepTimes(bool keep) { m_keepTimes = keep; }
  // Carries a step out: the Trashed step writes the fresh file (the old
  // file's mode kept) and moves the old file into the trash, refusing when
  // it is no longer the file the run planned to replace; the CreatedFile
  // step renames the fresh file into the old one's place.
  platform::OpResult act(RunStep& step);
  // Brings the old file back from the trash when the group failed.
  platform::OpResult revert(const RunStep& step);

private:
  RewriteContent m_content;
  MakeFreshFile m_make;
  bool m_keepTimes = false;
  QHash<qsizetype, QString> m_fresh;  // item -> its fresh file, until renamed into place
};

}  // namespace vantorim::common

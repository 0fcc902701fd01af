#pragma once
// Saving a copy of a picture with edited IPTC tags, checked by reading it back.

#include "core/platform/FileOps.h"

#include <QString>

namespace vantorim::fileinfo {

class TIPTCdata;

// Writes a copy of the JPEG file `source` to `target` carrying the tags of `tags`,
// as a run in the journal ("iptc", the copy a new file that undo removes).
// An existing `target` is never replaced. Before success is reported the copy is
// read back: its IPTC tags must be the edited ones and every byte outside the IPTC
// section must equal the source's. A copy that fails the check is removed.
platform::OpResult writeCheckedIptcCopy(const TIPTCdata& tags, const QString& source, const QString& target);
// The same; a new file gets the permission bits `newFileMode` (less the umask);
// `journalRun` receives the run's id in the journal.
platform::OpResult writeCheckedIptcCopy(const TIPTCdata& tags, const QString& source, const QString& target,
                                        unsigned newFileMode, qint64* journalRun = nullptr);

// What writing the tags into the picture itself did.
struct InPlaceWrite {
  platform::OpResult result;
  QString trashedAs;  // the old file's path in the trash, after success
  qint64 journalRun = 0;  // the run in the journal ("iptc"), 0 when none was begun
};

// Writes the tags into the JPEG file `file` itself, so that nothing is lost on
// the way: a complete new file is written beside it under a free temporary
// name (never replacing anything), read back and checked (the tags as edited,
// every byte outside the IPTC section and the decoded pixels equal to the
// old file's), and only then takes the file's name; the old file goes to the
// trash. A failure at any step leaves the old file where it was. It is one
// run in the journal ("iptc"): undo brings the old file back byte for byte
// (and refuses while the new file was changed since).
InPlaceWrite writeIptcInPlace(const TIPTCdata& tags, const QString& file);

// The value of a tag as it reads back after writing: list tags (keywords,
// supplemental categories) lose the blanks around their items and an empty end.
QString iptcValueAsWritten(const QString& name, const QString& value);

// Whether two JPEG files are equal but for their Photoshop IPTC sections.
bool sameOutsideIptc(const QString& a, const QString& b, QString* why = nullptr);

}  // namespace vantorim::fileinfo

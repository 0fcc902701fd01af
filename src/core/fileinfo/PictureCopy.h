#pragma once
// Saving a copy of a picture with edited IPTC tags, checked by reading it back.

#include "core/platform/FileOps.h"

#include <QString>

namespace vantorim::fileinfo {

class TIPTCdata;

// Writes a copy of the JPEG file `source` to `target` carrying the tags of `tags`.
// An existing `target` is never replaced. Before success is reported the copy is
// read back: its IPTC tags must be the edited ones and every byte outside the IPTC
// section must equal the source's. A copy that fails the check is removed.
platform::OpResult writeCheckedIptcCopy(const TIPTCdata& tags, const QString& source, const QString& target);

// The value of a tag as it reads back after writing: list tags (keywords,
// supplemental categories) lose the blanks around their items and an empty end.
QString iptcValueAsWritten(const QString& name, const QString& value);

// Whether two JPEG files are equal but for their Photoshop IPTC sections.
bool sameOutsideIptc(const QString& a, const QString& b, QString* why = nullptr);

}  // namespace vantorim::fileinfo

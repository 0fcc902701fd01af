#pragma once
// JSON text for machine-readable output.
//
// Laid out as QJsonDocument lays it out, with one difference that matters for
// file names: a byte of a name that is not valid UTF-8 (carried in a QString as
// a lone surrogate U+DC80..U+DCFF, see platform/NativePath.h) is written as the
// escape \udc80..\udcff instead of being replaced. QJsonDocument::fromJson reads
// such an escape back into the same lone surrogate, and Python's json module with
// os.fsencode turns it into the original byte, so every path round-trips exactly.

#include <QByteArray>
#include <QJsonValue>

namespace vantorim::common {

QByteArray toJsonText(const QJsonValue& value, bool indented = true);

}  // namespace vantorim::common

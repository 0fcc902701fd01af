#pragma once
// Names and order from the moment a photo was taken: the EXIF time of the
// original (with its sub-seconds and, when recorded, its offset from UTC) and
// the camera, read with the picture reader of core/fileinfo. Pictures of
// several cameras are merged into one time order after each camera's clock
// has been corrected by the shift the user gives for its model.

#include "core/rename/Gathering.h"
#include "core/rename/RenameMessages.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vantorim::rename {

// What a picture says about when and with what it was taken.
struct TakenReading {
  QDateTime taken;       // the original's wall-clock time (no zone); invalid without the tag
  QString subSeconds;    // the digits of the sub-second tag as recorded (empty without it)
  bool hasOffset = false;
  int offsetSeconds = 0; // east of UTC, from the offset tag
  QString make, model;
  QDateTime modified;    // the file's last write, in local time (invalid when unreadable)
};

// Reads the tags of `path` (JPEG and TIFF files) and the file's last write.
TakenReading readTakenDate(const QString& path);
using TakenReader = std::function<TakenReading(const QString& path)>;

// One camera's clock correction: `seconds` are added to the times of the
// pictures whose model (or make and model) is `camera`, case ignored.
struct TimeCorrection {
  QString camera;
  qint64 seconds = 0;
  friend bool operator==(const TimeCorrection&, const TimeCorrection&) = default;
};

// "Canon EOS 40D +00:03:12" or "Canon EOS 40D=-1:00:00": the camera, a sign
// (+ when left out) and hours:minutes:seconds. Empty when the text is none.
std::optional<TimeCorrection> parseTimeCorrection(const QString& text);
// The shift as "+hh:mm:ss" / "-hh:mm:ss".
QString shiftText(qint64 seconds);
// The correction for a camera; 0 when there is none.
qint64 correctionFor(const QList<TimeCorrection>& corrections, const QString& make, const QString& model);

enum class TakenFallback { FileTime = 0, Leave = 1 };
// Where an item's name came from.
enum class NameSource { Taken = 0, FileTime = 1, Left = 2 };

struct TakenParams {
  // {YYYY} {YY} {MM} {DD} {hh} {mm} {ss} the (corrected) time, {sub} the
  // sub-seconds ("00" without them), {make} {model} the camera, {n}, {nn},
  // {nnn}... a counter in time order with that many digits at least. The old
  // extension follows. Any other text is taken as it stands.
  QString pattern = QStringLiteral("{YYYY}-{MM}-{DD}_{hh}{mm}{ss}");
  QList<TimeCorrection> corrections;
  TakenFallback fallback = TakenFallback::FileTime;
  int counterStart = 1;
};

// A pattern without a single placeholder of time or counter is refused (all
// names would be one).
bool takenPatternUsable(const QString& pattern);

struct TakenOutcome {
  Message message = Message::None;  // an abort unless None
  QString messageArg;
  // Per entry of the (reordered) lists: where its name came from, and the
  // corrected time its place in the order came from (invalid when left alone).
  QList<NameSource> sources;
  QList<QDateTime> times;
  bool aborted() const { return isAbort(message); }
};

// Builds lists.newPaths from the times taken and reorders both lists into
// time order (items left alone after the others, in their old order). Names
// that come out equal in one folder get "_1", "_2", ... before the extension
// in time order, so no two entries share a target.
TakenOutcome applyTakenDateRule(const TakenParams& params, const Placement& placement, NameLists& lists,
                                const TakenReader& reader = readTakenDate);

// The corrected time of one reading and whether it came from the tag; the
// file time when the tag is missing (invalid when neither can be read).
struct TakenTime {
  QDateTime time;  // wall clock, no zone
  bool fromTag = false;
  bool hasOffset = false;
  int offsetSeconds = 0;
};
TakenTime takenTimeOf(const TakenReading& reading, const QList<TimeCorrection>& corrections);

// Orders paths by time taken (corrected; the file time for pictures without
// the tag), stable; paths with neither go last in their old order.
void sortByTakenTime(QStringList& paths, const QList<TimeCorrection>& corrections = {},
                     const TakenReader& reader = readTakenDate);

// Text of a source for previews ("taken date", "file time", "left alone"),
// translated through the "vantorim::rename" context.
QString nameSourceText(NameSource source);
const char* nameSourceSourceText(NameSource source);

}  // namespace vantorim::rename

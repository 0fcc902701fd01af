/*
 * Turns an item's mode, hidden flag, attribute word and times into a layout-tagged text record and
 * back, reads that state from an item, and sets it again. `readAttributeState` asks the platform
 * layer for the fields requested, and `encodeAttributeState` / `decodeAttributeState` store and
 * recover them. `restrictedTo` and `fieldsOf` narrow a state to the fields another one holds.
 * `applyAttributeState` sets the fields in an order that keeps the item writable, then reads the
 * item back and uses `stateDifference` to fail on anything that did not hold.
 */
#include "core/fileops/AttributeState.h"

#include "core/platform/Attributes.h"
#include "core/platform/FileMode.h"
#include "core/platform/NativePath.h"

namespace vantorim::fileops {

using platform::FileTime;
using platform::OpResult;

namespace {

// First byte of every record; decoding refuses bytes that start with any other.
constexpr char kLayout = '1';
// Only these four bits of the platform word are kept when reading, so other bits never reach a
// record or a comparison.
constexpr std::uint32_t kWordBits =
    platform::AttrReadOnly | platform::AttrHidden | platform::AttrSystem | platform::AttrArchive;
// Owner write permission bit, used to choose whether the mode is set before or after the other
// fields.
constexpr std::uint32_t kOwnerWrite = 0200;

// Seconds, a dot and nanoseconds padded to nine digits: {5, 42} becomes "5.000000042", which
// `parseInstant` reads back exactly.
QByteArray instant(const FileTime& t) {
  return QByteArray::number(t.seconds) + '.' + QByteArray::number(t.nanoseconds).rightJustified(9, '0');
}

std::optional<FileTime> parseInstant(const QByteArray& v) {
  const qsizetype dot = v.indexOf('.');
  // Requires at least one character before the dot and exactly nine after, so "5.42" is refused
  // rather than read as 420000000 nanoseconds.
  if (dot <= 0 || v.size() - dot - 1 != 9) return std::nullopt;
  bool ok = false;
  const qint64 seconds = v.left(dot).toLongLong(&ok);
  if (!ok) return std::nullopt;
  const int nanos = v.mid(dot + 1).toInt(&ok);
  if (!ok || nanos < 0) return std::nullopt;
  return FileTime{seconds, std::int32_t(nanos)};
}

// Local time to the millisecond, with the exact instant in parentheses, because two instants can
// differ only below a millisecond.
QString shownInstant(const FileTime& t) {
  return t.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + QStringLiteral(" (%1)").arg(
             QString::fromLatin1(instant(t)));
}

// Keeps only the permission and special bits as four octal digits, dropping the file type: 0100664
// is shown as "0664".
QString shownMode(std::uint32_t mode) { return QString::number(mode & 07777, 8).rightJustified(4, u'0'); }

}  // namespace

// Writes only the fields the state holds, one line each in a fixed order; the mode is octal and
// the word decimal, matching what decode parses.
QByteArray encodeAttributeState(const AttributeState& s) {
  QByteArray out;
  out += kLayout;
  out += '\n';
  if (s.mode) out += "mode " + QByteArray::number(*s.mode, 8) + '\n';
  if (s.hidden) out += QByteArray("hidden ") + (*s.hidden ? '1' : '0') + '\n';
  if (s.attributes) out += "word " + QByteArray::number(*s.attributes) + '\n';
  if (s.created) out += "created " + instant(*s.created) + (s.createdIsBirthTime ? " birth\n" : " change\n");
  if (s.lastWrite) out += "write " + instant(*s.lastWrite) + '\n';
  if (s.lastAccess) out += "access " + instant(*s.lastAccess) + '\n';
  return out;
}

std::optional<AttributeState> decodeAttributeState(const QByteArray& bytes) {
  if (bytes.size() < 2 || bytes[0] != kLayout || bytes[1] != '\n') return std::nullopt;
  AttributeState s;
  // Text that ends with a line break splits into a trailing empty element, which the loop accepts
  // only in last place.
  const QList<QByteArray> lines = bytes.mid(2).split('\n');
  for (qsizetype k = 0; k < lines.size(); ++k) {
    const QByteArray& line = lines[k];
    if (line.isEmpty()) {
      if (k + 1 == lines.size()) break;  // after the last line break
      return std::nullopt;
    }
    const qsizetype space = line.indexOf(' ');
    // Refuses a line with no space or with nothing before it.
    if (space <= 0) return std::nullopt;
    const QByteArray key = line.left(space);
    const QByteArray value = line.mid(space + 1);
    bool ok = false;
    // A repeated key keeps its last value; an unknown key leaves `ok` false, so the whole record
    // is refused.
    if (key == "mode") {
      s.mode = value.toUInt(&ok, 8);
    } else if (key == "hidden") {
      ok = value == "0" || value == "1";
      s.hidden = value == "1";
    } else if (key == "word") {
      s.attributes = value.toUInt(&ok);
    } else if (key == "created") {
      // The value is "<instant> birth|change"; without a space `what` stays empty and the line is
      // refused.
      const qsizetype gap = value.indexOf(' ');
      const QByteArray what = gap < 0 ? QByteArray() : value.mid(gap + 1);
      s.created = parseInstant(value.left(gap));
      s.createdIsBirthTime = what == "birth";
      ok = s.created.has_value() && (what == "birth" || what == "change");
    } else if (key == "write") {
      s.lastWrite = parseInstant(value);
      ok = s.lastWrite.has_value();
    } else if (key == "access") {
      s.lastAccess = parseInstant(value);
      ok = s.lastAccess.has_value();
    }
    if (!ok) return std::nullopt;
  }
  return s;
}

// The creation time maps to no field, because a partial read never fills it.
StateFields fieldsOf(const AttributeState& s) {
  return {s.mode.has_value() || s.hidden.has_value() || s.attributes.has_value(), s.lastWrite.has_value(),
          s.lastAccess.has_value()};
}

std::optional<AttributeState> readAttributeState(const QString& path, QString* error) {
  // Asking for all three fields also brings in the creation time.
  return readAttributeState(path, StateFields{true, true, true}, error);
}

std::optional<AttributeState> readAttributeState(const QString& path, const StateFields& fields, QString* error) {
  AttributeState s;
  if (fields.attributes) {
    QString why;
    s.mode = platform::readMode(path, &why);
    if (!s.mode) {
      if (error) *error = why;
      return std::nullopt;
    }
    const std::uint32_t word = platform::readAttributes(path, &why);
    // Failure shows only as a non-empty reason, not in the returned word.
    if (!why.isEmpty()) {
      if (error) *error = why;
      return std::nullopt;
    }
    s.attributes = word & kWordBits;
    // The hidden flag is taken from the same word, so the two always agree after a read.
    s.hidden = (word & platform::AttrHidden) != 0;
  }
  if (fields.writeTime || fields.accessTime) {
    QString why;
    const std::optional<platform::FileTimes> t = platform::readFileTimes(path, &why);
    if (!t) {
      if (error) *error = why;
      return std::nullopt;
    }
    // The creation time is kept only on a full read.
    if (fields.attributes && fields.writeTime && fields.accessTime) {
      s.created = t->created;
      s.createdIsBirthTime = t->createdIsBirthTime;
    }
    if (fields.writeTime) s.lastWrite = t->lastWrite;
    if (fields.accessTime) s.lastAccess = t->lastAccess;
  }
  return s;
}

// `createdIsBirthTime` travels with `created`, since the flag has no meaning without the time.
AttributeState restrictedTo(const AttributeState& state, const AttributeState& shape) {
  AttributeState out;
  if (shape.mode) out.mode = state.mode;
  if (shape.hidden) out.hidden = state.hidden;
  if (shape.attributes) out.attributes = state.attributes;
  if (shape.created) {
    out.created = state.created;
    out.createdIsBirthTime = state.createdIsBirthTime;
  }
  if (shape.lastWrite) out.lastWrite = state.lastWrite;
  if (shape.lastAccess) out.lastAccess = state.lastAccess;
  return out;
}

QString stateDifference(const AttributeState& wanted, const AttributeState& now) {
  QStringList diffs;
  // A field missing from `now` counts as different and is shown as "unknown".
  if (wanted.mode && (!now.mode || *now.mode != *wanted.mode))
    diffs << QStringLiteral("its permissions are %1, not %2")
                 .arg(now.mode ? shownMode(*now.mode) : QStringLiteral("unknown"), shownMode(*wanted.mode));
  if (wanted.hidden && now.hidden != wanted.hidden)
    diffs << (*wanted.hidden ? QStringLiteral("it is not hidden") : QStringLiteral("it is hidden"));
  if (wanted.attributes && now.attributes != wanted.attributes)
    diffs << QStringLiteral("its attributes are %1, not %2")
                 .arg(now.attributes ? QString::number(*now.attributes) : QStringLiteral("unknown"))
                 .arg(*wanted.attributes);
  // A status-change time moves with any change, so it is compared only when both sides hold a
  // birth time.
  if (wanted.created && wanted.createdIsBirthTime && now.created && now.createdIsBirthTime &&
      *now.created != *wanted.created)
    diffs << QStringLiteral("its creation time is %1, not %2").arg(shownInstant(*now.created), shownInstant(*wanted.created));
  if (wanted.lastWrite && now.lastWrite != wanted.lastWrite)
    diffs << QStringLiteral("its last write time is %1, not %2")
                 .arg(now.lastWrite ? shownInstant(*now.lastWrite) : QStringLiteral("unknown"),
                      shownInstant(*wanted.lastWrite));
  if (wanted.lastAccess && now.lastAccess != wanted.lastAccess)
    diffs << QStringLiteral("its last access time is %1, not %2")
                 .arg(now.lastAccess ? shownInstant(*now.lastAccess) : QStringLiteral("unknown"),
                      shownInstant(*wanted.lastAccess));
  return diffs.join(QStringLiteral("; "));
}

OpResult applyAttributeState(const QString& path, const AttributeState& s, QStringList* notices) {
  QStringList reasons;
  const auto setMode = [&] {
    if (const OpResult r = platform::restoreMode(path, *s.mode); !r) reasons << r.error;
  };
  // The mode goes first when it lets the owner write (the other fields can
  // then be written), else last.
  const bool modeFirst = s.mode && (*s.mode & kOwnerWrite);
  if (modeFirst) setMode();
  std::optional<bool> hidden = s.hidden;
  // Without an explicit hidden flag, the word's hidden bit decides it.
  if (!hidden && s.attributes) hidden = (*s.attributes & platform::AttrHidden) != 0;
  if (hidden) {
    if (const OpResult r = platform::setAttributes(path, *hidden ? platform::AttrHidden : 0u, platform::AttrHidden); !r)
      reasons << r.error;
  }
  if (s.attributes) {
    const std::uint32_t dos = platform::AttrSystem | platform::AttrArchive;
    const OpResult r = platform::setAttributes(path, *s.attributes, dos);
    // A file system without the attributes has none to clear.
    if (!r && (*s.attributes & dos) != 0) reasons << r.error;
    // The read-only bit is set from the word only when no mode is given, as the mode already
    // carries write permission.
    if (!s.mode) {
      if (const OpResult ro = platform::setAttributes(path, *s.attributes, platform::AttrReadOnly); !ro)
        reasons << ro.error;
    }
  }
  if (s.lastWrite || s.lastAccess) {
    if (const OpResult r = platform::setFileTimes(path, s.lastWrite, s.lastAccess); !r) reasons << r.error;
  }
  if (s.mode && !modeFirst) setMode();
  // Any setting failure returns all its reasons at once, without reading back.
  if (!reasons.isEmpty()) return OpResult::failure(reasons.join(QStringLiteral("; ")));
  QString why;
  const std::optional<AttributeState> now = readAttributeState(path, &why);
  if (!now) return OpResult::failure(why);
  // Reads back as a birth time but differs: told once per notice list, never a failure.
  if (s.created && s.createdIsBirthTime && now->createdIsBirthTime && *now->created != *s.created && notices) {
    const QString notice = platform::creationTimeNotSettableText();
    if (!notices->contains(notice)) *notices << notice;
  }
  AttributeState checked = s;
  checked.created.reset();  // cannot be set: told, not a failure
  // Every other held field must read back equal, or the run fails naming the item and each
  // difference.
  if (const QString diff = stateDifference(checked, *now); !diff.isEmpty())
    return OpResult::failure(QStringLiteral("%1: %2").arg(platform::displayPath(path), diff));
  return OpResult::success();
}

}  // namespace vantorim::fileops

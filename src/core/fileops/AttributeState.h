#pragma once
// The state an attribute run changes, as the journal keeps it before and
// after each item: the whole mode, whether the item is hidden (a name
// beginning with "." or listed in its folder's ".hidden"), the attribute word
// (read-only 1, hidden 2, system 4, archive 32) and the three times as exact
// instants. A state names only the fields it holds: the state after a change
// holds what the change sets, so undo compares and puts back exactly those.
//
// Encoded as text lines after a first byte that names the layout ('1'):
//   "1\n" then "mode 100664\n" (octal), "hidden 0|1\n", "word 33\n",
//   "created <s>.<ns> birth|change\n", "write <s>.<ns>\n", "access <s>.<ns>\n".

#include "core/platform/FileOps.h"
#include "core/platform/FileTimes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace vantorim::fileops {

struct AttributeState {
  std::optional<std::uint32_t> mode;        // lstat mode: file type and all twelve permission bits
  std::optional<bool> hidden;
  std::optional<std::uint32_t> attributes;  // read-only, hidden, system, archive
  std::optional<platform::FileTime> created;
  bool createdIsBirthTime = false;          // else the last status change, which any change moves on
  std::optional<platform::FileTime> lastWrite, lastAccess;
  bool isEmpty() const { return !mode && !hidden && !attributes && !created && !lastWrite && !lastAccess; }
  friend bool operator==(const AttributeState&, const AttributeState&) = default;
};

QByteArray encodeAttributeState(const AttributeState& state);
// Empty optional for bytes of another layout or with a line it cannot read.
std::optional<AttributeState> decodeAttributeState(const QByteArray& bytes);

// What the fields do that a run changes: `attributes` the mode, hidden and
// the attribute word; `writeTime` / `accessTime` those times.
struct StateFields {
  bool attributes = false;
  bool writeTime = false;
  bool accessTime = false;
};

// Reads every field of the item (a link is not followed); empty with the
// reason when it cannot be read.
std::optional<AttributeState> readAttributeState(const QString& path, QString* error = nullptr);
// Reads only the fields named.
std::optional<AttributeState> readAttributeState(const QString& path, const StateFields& fields,
                                                 QString* error = nullptr);

// The fields of `state` that `shape` holds.
AttributeState restrictedTo(const AttributeState& state, const AttributeState& shape);
StateFields fieldsOf(const AttributeState& state);

// Where `now` differs from `wanted` in the fields `wanted` holds (the creation
// time only when it is a birth time); empty when it holds all of them.
QString stateDifference(const AttributeState& wanted, const AttributeState& now);

// Sets the fields `state` holds: the whole mode, hidden, system and archive,
// last write and last access to the nanosecond. The creation time cannot be
// set: a different one is told in `notices`. Then reads the item back and
// fails, saying what differs, unless every field holds.
platform::OpResult applyAttributeState(const QString& path, const AttributeState& state,
                                       QStringList* notices = nullptr);

}  // namespace vantorim::fileops
